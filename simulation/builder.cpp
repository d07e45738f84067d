#include "simulation/builder.h"

#include "simulation/removal.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace physik {

using Vektor::addThree;
using Vektor::addVectors;
using Vektor::scaleVector;
using Vektor::Vector3;

namespace {

constexpr int shellSize = 60;
constexpr float shellScale = 15;
constexpr float neighbourDistance = 31;
constexpr float duplicateDistance = 1;
constexpr float shellToCentreBond = 40;
constexpr float centreToCentreBond = 50;
constexpr float startUpBondLower = 10;
constexpr float startUpBondUpper = 45;

// Each shell vertex has three edges; each other end of those edges has two
// more besides the vertex itself.
constexpr int neighbourSlots = 3;
constexpr int outerSlots = 2;

float distance(const SimulationState &state, int i, int j) {
  return Vektor::vectorLength(Vektor::vectorFromTo(
      state.particles[i].position, state.particles[j].position));
}

void bondPair(SimulationState &state, int i, int j, bool value) {
  state.bonds[i][j] = value;
  state.bonds[j][i] = value;
}

// Vertices of the truncated icosahedron with edge length 2, written in terms
// of the golden ratio held as a float. The ordering is the particle order.
void placeShell(SimulationState &state, float phi) {
  const double p = phi;
  const double a = 3 * p;     // 3 phi
  const double b = 2 * p + 1; // 2 phi + 1
  const double c = p + 2;     // phi + 2
  const double d = 2 * p;     // 2 phi
  const std::array<std::array<double, 3>, shellSize> vertices{{
      {0, 1, a},    {0, -1, a},   {0, -1, -a},  {0, 1, -a},   {a, 0, 1},
      {a, 0, -1},   {-a, 0, -1},  {-a, 0, 1},   {1, a, 0},    {-1, a, 0},
      {-1, -a, 0},  {1, -a, 0},   {2, b, p},    {-2, b, p},   {2, -b, p},
      {2, b, -p},   {-2, -b, p},  {-2, b, -p},  {2, -b, -p},  {-2, -b, -p},
      {p, 2, b},    {p, -2, b},   {p, 2, -b},   {-p, 2, b},   {p, -2, -b},
      {-p, -2, b},  {-p, 2, -b},  {-p, -2, -b}, {b, p, 2},    {b, p, -2},
      {-b, p, 2},   {b, -p, 2},   {-b, p, -2},  {b, -p, -2},  {-b, -p, 2},
      {-b, -p, -2}, {1, c, d},    {-1, c, d},   {1, -c, d},   {1, c, -d},
      {-1, -c, d},  {-1, c, -d},  {1, -c, -d},  {-1, -c, -d}, {d, 1, c},
      {d, -1, c},   {d, 1, -c},   {-d, 1, c},   {d, -1, -c},  {-d, -1, c},
      {-d, 1, -c},  {-d, -1, -c}, {c, d, 1},    {c, d, -1},   {-c, d, 1},
      {c, -d, 1},   {-c, d, -1},  {c, -d, -1},  {-c, -d, 1},  {-c, -d, -1},
  }};
  for (int i = 1; i <= shellSize; ++i) {
    const auto &v = vertices[i - 1];
    state.particles[i].position =
        Vektor::makeVector(static_cast<float>(v[0]), static_cast<float>(v[1]),
                           static_cast<float>(v[2]));
  }
}

// Row i lists the shell neighbours of particle i in ascending order.
using NeighbourTable =
    std::array<std::array<int, neighbourSlots + 1>, shellSize + 1>;

NeighbourTable findNeighbours(const SimulationState &state, int n) {
  NeighbourTable table{};
  for (int i = 1; i <= n; ++i) {
    int filled = 0;
    for (int j = 1; j <= n; ++j) {
      // A shell of another shape would overrun the row: it is not ours.
      if (j != i && filled < neighbourSlots &&
          distance(state, i, j) < neighbourDistance)
        table[i][++filled] = j;
    }
  }
  return table;
}

// The neighbours of one end of an angle other than the angle's vertex.
using OuterRow = std::array<int, outerSlots + 1>;

OuterRow outerNeighbours(const NeighbourTable &table, int end, int vertex) {
  OuterRow row{};
  int filled = 0;
  for (int s = 1; s <= neighbourSlots; ++s) {
    const int k = table[end][s];
    if (k != vertex && filled < outerSlots)
      row[++filled] = k;
  }
  return row;
}

Vector3 pos(const SimulationState &state, int i) {
  return state.particles[i].position;
}

int addFaceCentre(SimulationState &state, int &lastCentre,
                  const Vector3 &position) {
  ++lastCentre;
  Particle &centre = state.particles[lastCentre];
  centre.position = position;
  centre.kind = faceCentreKind;
  return lastCentre;
}

// The angle (A, i, B) closes a hexagon when an outer neighbour of A and an
// outer neighbour of B share a neighbour X.
void tryHexagon(SimulationState &state, const NeighbourTable &table, int i,
                int a, int b, const OuterRow &outerA, const OuterRow &outerB,
                int &lastCentre) {
  const float sixth = static_cast<float>(1.0 / 6.0);
  for (int u = 1; u <= outerSlots; ++u)
    for (int s = 1; s <= neighbourSlots; ++s)
      for (int v = 1; v <= outerSlots; ++v)
        for (int t = 1; t <= neighbourSlots; ++t) {
          const int s1 = outerA[u];
          const int s2 = outerB[v];
          if (table[s1][s] != table[s2][t])
            continue;
          const int x = table[s1][s];
          const Vector3 sum = addVectors(
              addThree(pos(state, i), pos(state, a), pos(state, b)),
              addThree(pos(state, s1), pos(state, s2), pos(state, x)));
          addFaceCentre(state, lastCentre, scaleVector(sum, sixth));
          return;
        }
}

// The angle (A, i, B) closes a pentagon when an outer neighbour of A is
// itself joined to an outer neighbour of B.
void tryPentagon(SimulationState &state, const NeighbourTable &table, int i,
                 int a, int b, const OuterRow &outerA, const OuterRow &outerB,
                 int &lastCentre) {
  const float fifth = static_cast<float>(1.0 / 5.0);
  for (int u = 1; u <= outerSlots; ++u)
    for (int s = 1; s <= neighbourSlots; ++s)
      for (int v = 1; v <= outerSlots; ++v) {
        const int s1 = outerA[u];
        const int s2 = outerB[v];
        if (table[s1][s] != s2)
          continue;
        const Vector3 sum =
            addVectors(addThree(pos(state, i), pos(state, a), pos(state, b)),
                       addVectors(pos(state, s1), pos(state, s2)));
        addFaceCentre(state, lastCentre, scaleVector(sum, fifth));
        return;
      }
}

// Every angle of the shell lies in exactly one face, so each face gets one
// centre per vertex; the copies are weeded out afterwards.
void makeFaceCentres(SimulationState &state, const NeighbourTable &table, int n,
                     int &lastCentre) {
  for (int i = 1; i <= n; ++i) {
    const int n1 = table[i][1];
    const int n2 = table[i][2];
    const int n3 = table[i][3];
    const std::array<std::array<int, 2>, 3> angles{
        {{n1, n2}, {n2, n3}, {n1, n3}}};
    for (const auto &[a, b] : angles) {
      const OuterRow outerA = outerNeighbours(table, a, i);
      const OuterRow outerB = outerNeighbours(table, b, i);
      tryHexagon(state, table, i, a, b, outerA, outerB, lastCentre);
      tryPentagon(state, table, i, a, b, outerA, outerB, lastCentre);
    }
  }
}

void markDuplicates(SimulationState &state, int firstCentre, int lastCentre) {
  for (int i = firstCentre; i <= lastCentre; ++i)
    for (int j = i + 1; j <= lastCentre; ++j)
      if (distance(state, i, j) < duplicateDistance)
        state.particles[j].duplicate = true;
}

// Removes the first duplicate and rescans from the start, until a whole scan
// finds none.
void removeDuplicates(SimulationState &state) {
  bool removedOne = true;
  while (removedOne) {
    removedOne = false;
    for (int i = 1; i <= state.particleCount; ++i) {
      if (state.particles[i].duplicate) {
        removeParticle(state, i);
        removedOne = true;
        break;
      }
    }
  }
}

void bondShellToCentres(SimulationState &state, int n, int firstCentre) {
  for (int i = 1; i <= n; ++i)
    for (int j = firstCentre; j <= state.particleCount; ++j)
      if (distance(state, i, j) < shellToCentreBond)
        bondPair(state, i, j, true);
}

void bondCentres(SimulationState &state, int firstCentre) {
  for (int i = firstCentre; i <= state.particleCount; ++i)
    for (int j = i + 1; j <= state.particleCount; ++j)
      if (distance(state, i, j) < centreToCentreBond)
        bondPair(state, i, j, true);
}

void raiseProximityAlarms(SimulationState &state) {
  for (int i = 1; i <= state.particleCount; ++i)
    for (int j = i + 1; j <= state.particleCount; ++j)
      if (distance(state, i, j) < duplicateDistance)
        state.messages->showMessage("alarm");
}

} // namespace

void listTriangles(SimulationState &state) {
  const auto &bonds = state.bonds;
  const int count = state.particleCount;
  state.triangleCount = 0;
  for (int i = 1; i <= count; ++i)
    for (int j = i + 1; j <= count; ++j) {
      if (!bonds[i][j])
        continue;
      for (int k = j + 1; k <= count; ++k)
        if (bonds[j][k] && bonds[k][i] && state.triangleCount < maxTriangles) {
          ++state.triangleCount;
          state.triangles[state.triangleCount] = {i, j, k};
        }
    }
}

void bondByDistance(SimulationState &state, float lower, float upper) {
  const int n = state.particleCount;
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) {
      const float d = distance(state, i, j);
      if (lower < d && d < upper)
        bondPair(state, i, j, true);
    }
}

void buildAssembly(SimulationState &state) {
  const int n = state.particleCount;
  const int firstCentre = n + 1;
  int lastCentre = n;

  const NeighbourTable table = findNeighbours(state, n);
  makeFaceCentres(state, table, n, lastCentre);

  // The shell holds its shape through the pair forces, not through springs.
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      bondPair(state, i, j, false);

  markDuplicates(state, firstCentre, lastCentre);
  state.particleCount = lastCentre;
  removeDuplicates(state);

  bondShellToCentres(state, n, firstCentre);
  bondCentres(state, firstCentre);
  raiseProximityAlarms(state);
  listTriangles(state);
  state.paused = true;
}

void initSimulation(SimulationState &state) {
  const float phi = static_cast<float>((std::sqrt(5.0) + 1) / 2);
  placeShell(state, phi);
  for (int i = 1; i <= shellSize; ++i) {
    Particle &p = state.particles[i];
    p.position = scaleVector(p.position, shellScale);
    p.kind = shellKind;
  }
  state.particleCount = shellSize;

  bondByDistance(state, startUpBondLower, startUpBondUpper);
  buildAssembly(state);
  state.histogramBins = startUpHistogramBins;
  state.attractionMode = AttractionMode::none;
}

} // namespace physik
