/*
 * Builds the start-up assembly afresh for each test and compares it with the geometry of a
 * truncated icosahedron: 60 corners, 12 pentagons and 20 hexagons. The StartUp fixture fills a
 * SimulationState through initSimulation, and the tests then read its counts, positions, springs
 * and triangles. Numbers run from 1, corners first and face centres from 61, and isShell relies on
 * that order. The last two tests call bondByDistance and compare the springs with a copy taken
 * beforehand.
 */
#include "simulation/builder.h"
#include "tests/support/recording_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using physik::SimulationState;
using Vektor::Vector3;

float distance(const SimulationState &state, int i, int j) {
  return Vektor::vectorLength(Vektor::vectorFromTo(
      state.particles[i].position, state.particles[j].position));
}

// Holds for the start-up numbering only; removing a corner would shift the face centres down.
bool isShell(int i) { return i <= 60; }

// The assembly as the window builds it at start-up, with recording
// surroundings.
class StartUp : public ::testing::Test {
protected:
  // Messages are connected before initSimulation so that what it reports is recorded.
  // initUnitFrame writes only the diagonal, so the other components keep the values of the new
  // state.
  void SetUp() override {
    state = std::make_unique<SimulationState>();
    state->messages = &messages;
    Vektor::initUnitFrame(state->unitFrame);
    physik::initSimulation(*state);
  }

  // Reads only entries above the diagonal, so a symmetric pair counts once.
  int bondedPairs() const {
    int pairs = 0;
    for (int i = 1; i <= state->particleCount; ++i)
      for (int j = i + 1; j <= state->particleCount; ++j)
        pairs += state->bonds[i][j];
    return pairs;
  }

  std::unique_ptr<SimulationState> state;
  testsupport::RecordingMessages messages;
};

TEST_F(StartUp, CountsFlagsAndSurroundings) {
  EXPECT_EQ(state->particleCount, 92);
  EXPECT_EQ(state->triangleCount, 240);
  EXPECT_EQ(state->paused, true);
  EXPECT_EQ(state->attractionMode, physik::AttractionMode::none);
  EXPECT_EQ(state->histogramBins, 200);
  for (int i = 1; i <= state->particleCount; ++i) {
    EXPECT_EQ(state->particles[i].kind,
              isShell(i) ? physik::shellKind : physik::faceCentreKind)
        << i;
    EXPECT_FALSE(state->particles[i].marked) << i;
    EXPECT_FALSE(state->particles[i].duplicate) << i;
    EXPECT_EQ(state->particles[i].velocity, (Vector3{0, 0, 0})) << i;
  }

  // gtest evaluates the streamed text only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(messages.shown.empty()) << "first: " << messages.shown.front();
}

// Coordinates come from the golden ratio held as a float, each rounded to a
// float, then scaled by 15.
TEST_F(StartUp, ShellPositionsFromTheFloatGoldenRatio) {
  const double phi = static_cast<float>((std::sqrt(5.0) + 1) / 2);
  // Rounds twice, first the coordinate and then its product with 15; the exact comparisons below
  // depend on both.
  auto scaled = [](double coordinate) {
    return static_cast<float>(15.0 * static_cast<float>(coordinate));
  };
  const std::vector<std::tuple<int, double, double, double>> table = {
      {1, 0, 1, 3 * phi},
      {13, 2, 2 * phi + 1, phi},
      {36, -(2 * phi + 1), -phi, -2},
      {44, -1, -(phi + 2), -2 * phi},
      {60, -(phi + 2), -2 * phi, -1},
  };
  for (const auto &[index, x, y, z] : table)
    EXPECT_EQ(state->particles[index].position,
              (Vector3{scaled(x), scaled(y), scaled(z)}))
        << index;
  // All corners share one sphere: particle 1 gives the root of 15 squared plus 72.81 squared,
  // about 74.34.
  for (int i = 1; i <= 60; ++i)
    EXPECT_NEAR(Vektor::vectorLength(state->particles[i].position), 74.3f,
                0.05f)
        << i;
}

TEST_F(StartUp, ShellNeighboursOfParticleOne) {
  std::vector<int> neighbours;
  // A shell edge is about 30 long and the next larger corner distance about 48.5, so a limit of 31
  // picks just the edge neighbours.
  for (int j = 2; j <= 60; ++j)
    if (distance(*state, 1, j) < 31)
      neighbours.push_back(j);
  EXPECT_EQ(neighbours, (std::vector<int>{2, 21, 24}));
}

// Face centres keep the order in which their faces were first found.
TEST_F(StartUp, FirstFaceCentres) {
  const std::vector<std::pair<int, std::vector<int>>> faces = {
      {61, {1, 2, 22, 46, 45, 21}},
      {62, {1, 21, 37, 38, 24}},
      {63, {1, 2, 26, 50, 48, 24}},
  };
  for (const auto &[centre, corners] : faces) {
    double sum[3] = {0, 0, 0};
    for (int k : corners) {
      sum[0] += state->particles[k].position.x;
      sum[1] += state->particles[k].position.y;
      sum[2] += state->particles[k].position.z;
    }
    const Vector3 &p = state->particles[centre].position;
    const double count = static_cast<double>(corners.size());
    EXPECT_NEAR(p.x, sum[0] / count, 1e-4) << centre;
    EXPECT_NEAR(p.y, sum[1] / count, 1e-4) << centre;
    EXPECT_NEAR(p.z, sum[2] / count, 1e-4) << centre;
  }
}

TEST_F(StartUp, FaceCentresLieOnTwoSpheres) {
  int hexagons = 0;
  int pentagons = 0;
  for (int i = 61; i <= 92; ++i) {
    // The radius is the root of 74.34 squared minus the square of the face's own corner radius: 30
    // for a hexagon gives 68.0, 25.5 for a pentagon gives 69.8.
    const float r = Vektor::vectorLength(state->particles[i].position);
    if (std::fabs(r - 68.0f) < 0.05f)
      ++hexagons;
    else if (std::fabs(r - 69.8f) < 0.05f)
      ++pentagons;
    else
      ADD_FAILURE() << "centre " << i << " at " << r;
  }
  EXPECT_EQ(hexagons, 20);
  EXPECT_EQ(pentagons, 12);
}

TEST_F(StartUp, Springs) {
  EXPECT_EQ(bondedPairs(), 270);
  int shellToCentre = 0;
  int centreToCentre = 0;
  for (int i = 1; i <= 92; ++i)
    for (int j = 1; j <= 92; ++j) {
      if (i == j)
        continue;
      ASSERT_EQ(state->bonds[i][j], state->bonds[j][i]) << i << "," << j;
      const int b = state->bonds[i][j];
      ASSERT_TRUE(b == 0 || b == 1);
      if (b == 0 || j < i)
        continue;
      ASSERT_FALSE(isShell(i) && isShell(j)) << i << "," << j;
      const float d = distance(*state, i, j);
      if (isShell(i)) {
        ++shellToCentre;
        // Corner to centre is 25.5 in a pentagon and 30 in a hexagon.
        EXPECT_TRUE(std::fabs(d - 25.5f) < 0.1f || std::fabs(d - 30) < 0.1f)
            << i << "," << j << " at " << d;
      } else {
        ++centreToCentre;
        // Neighbouring centres are 44.2 apart for a pentagon beside a hexagon and 48.5 for two
        // hexagons.
        EXPECT_TRUE(std::fabs(d - 44.2f) < 0.1f || std::fabs(d - 48.5f) < 0.1f)
            << i << "," << j << " at " << d;
      }
    }
  EXPECT_EQ(shellToCentre, 180);
  EXPECT_EQ(centreToCentre, 90);
  // Three faces meet at each corner, hence 60 * 3 = 180 springs; the other 90 join the two faces
  // at each edge.
  for (int i = 1; i <= 60; ++i) {
    int centres = 0;
    for (int j = 61; j <= 92; ++j)
      centres += state->bonds[i][j];
    EXPECT_EQ(centres, 3) << i;
  }
}

TEST_F(StartUp, TrianglesInAscendingOrder) {
  ASSERT_EQ(state->triangleCount, 240);
  int oneShell = 0;
  int centresOnly = 0;
  std::tuple<int, int, int> previous{0, 0, 0};
  for (int t = 1; t <= state->triangleCount; ++t) {
    const physik::TriangleRef &tri = state->triangles[t];
    const std::tuple<int, int, int> corners{tri.a, tri.b, tri.c};
    // The strict order also rules out a triangle listed twice.
    EXPECT_LT(previous, corners) << "triangle " << t;
    previous = corners;
    ASSERT_TRUE(tri.a >= 1 && tri.a < tri.b && tri.b < tri.c && tri.c <= 92);
    EXPECT_TRUE(state->bonds[tri.a][tri.b]);
    EXPECT_TRUE(state->bonds[tri.b][tri.c]);
    EXPECT_TRUE(state->bonds[tri.c][tri.a]);
    const int shells = isShell(tri.a) + isShell(tri.b) + isShell(tri.c);
    oneShell += shells == 1;
    centresOnly += shells == 0;
  }
  // The three centres around a corner form three pairs, each a triangle with that corner, so 60 *
  // 3 = 180; the three centres together add one more per corner, 60.
  EXPECT_EQ(oneShell, 180);
  EXPECT_EQ(centresOnly, 60);
}

// The shell edges are the only pairs in the window that are not bonded yet;
// nothing is cleared and the triangle list stays.
TEST_F(StartUp, BondByDistanceAddsTheShellEdges) {
  state->bonds[1][92] = state->bonds[92][1] = true; // outside the window
  const auto bondsBefore = state->bonds;
  const auto trianglesBefore = state->triangles;

  // The window holds the edges of 30 and the existing springs of 25.5, 30 and 44.2. Springs of
  // 48.5 lie outside it and must survive.
  physik::bondByDistance(*state, 10, 45);

  int added = 0;
  for (int i = 1; i <= 92; ++i)
    for (int j = 1; j <= 92; ++j) {
      if (i == j || state->bonds[i][j] == bondsBefore[i][j])
        continue;
      ASSERT_EQ(bondsBefore[i][j], 0) << "cleared " << i << "," << j;
      ASSERT_TRUE(state->bonds[i][j]);
      ASSERT_TRUE(isShell(i) && isShell(j)) << i << "," << j;
      EXPECT_NEAR(distance(*state, i, j), 30, 0.01) << i << "," << j;
      added += i < j;
    }
  EXPECT_EQ(added, 90);
  EXPECT_EQ(state->triangleCount, 240);
  for (int t = 1; t <= 240; ++t) {
    EXPECT_EQ(state->triangles[t].a, trianglesBefore[t].a);
    EXPECT_EQ(state->triangles[t].b, trianglesBefore[t].b);
    EXPECT_EQ(state->triangles[t].c, trianglesBefore[t].c);
  }
}

// An empty window bonds nothing, however wide the distances it spans.
TEST_F(StartUp, BondByDistanceWithAnEmptyWindow) {
  const auto bondsBefore = state->bonds;
  // Swapped limits would turn 45..10 and 31..29 into windows holding the shell edges of 30, so
  // these cases show that the limits are taken as given.
  const std::vector<std::pair<float, float>> windows = {
      {45, 10}, {30, 30}, {1000, 0}, {31, 29}};
  for (const auto &[lower, upper] : windows) {
    physik::bondByDistance(*state, lower, upper);
    EXPECT_EQ(state->bonds, bondsBefore) << lower << ".." << upper;
  }
}

} // namespace
