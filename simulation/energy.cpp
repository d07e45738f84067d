#include "simulation/energy.h"

#include "simulation/force_laws.h"
#include "simulation/pair_offset.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace physik {

namespace {

using namespace laws;

constexpr double cube(double v) { return v * v * v; }

// The attraction is largest at the ends of its range, where it is about 0;
// so its cap of 5 never binds and the integral leaves it out.
static_assert(double(attractionCurvature) *
                      (double(attractionRange) - attractionWellCentre) *
                      (double(attractionRange) - attractionWellCentre) -
                  attractionDepth <
              attractionCap);
static_assert(double(attractionCurvature) *
                      (double(attractionInnerCut) - attractionWellCentre) *
                      (double(attractionInnerCut) - attractionWellCentre) -
                  attractionDepth <
              attractionCap);

// The pair's distance exactly as the step forms it.
inline float stepDistance(const Particle &a, const Particle &b) {
  return static_cast<float>(std::sqrt(
      double(offsetSquaredLength(wrappedOffset(a.position, b.position)))));
}

bool pairAttracts(const SimulationState &state, const Particle &p) {
  return state.attractionMode == AttractionMode::allPairs ||
         (state.attractionMode == AttractionMode::markedPairs && p.marked);
}

double kineticEnergy(const SimulationState &state) {
  double sum = 0;
  for (int i = 1; i <= state.particleCount; ++i) {
    const Vektor::Vector3 &v = state.particles[i].velocity;
    sum += double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z;
  }
  return 0.5 * particleMass * sum;
}

struct Sums {
  double spring = 0;
  double attraction = 0;
  double repulsion = 0;
};

// What a shell pair at distance r > 0 adds, times sign.
inline void addShellPair(Sums &sums, float r, bool attracting, double sign) {
  sums.repulsion += sign * repulsionPotential(r);
  if (attracting)
    sums.attraction += sign * attractionPotential(r);
}

// Bond rows hold a few bonds among many entries that are false: eight
// entries are looked at in one 64-bit word, where a bond is a byte of 1.
static_assert(sizeof(bool) == 1, "bond rows are read eight entries a word");

// Calls visit(j) for every j in first ... last with row[j], in order.
template <class Visit>
void forEachBond(const bool *row, int first, int last, Visit visit) {
  int j = first;
  for (; j + 7 <= last; j += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, row + j, sizeof eight);
    for (; eight != 0; eight &= eight - 1)
      visit(j + std::countr_zero(eight) / 8);
  }
  for (; j <= last; ++j)
    if (row[j])
      visit(j);
}

// The springs, and the bonded shell pairs taken back out of the sweep below,
// which counts every shell pair so that it needs no look-up in the bond
// table.
void addSprings(const SimulationState &state, Sums &total) {
  // Local sums stay in registers across the calls of the visitor.
  Sums sums;
  const int n = state.particleCount;
  for (int i = 1; i < n; ++i) {
    const Particle &a = state.particles[i];
    const bool aShell = a.kind == shellKind;
    const bool aAttracts = pairAttracts(state, a);
    forEachBond(state.bonds[i].data(), i + 1, n, [&](int j) {
      const Particle &b = state.particles[j];
      const float r = stepDistance(a, b);
      if (r == 0)
        return;
      sums.spring += springPotential(r);
      if (aShell && b.kind == shellKind)
        addShellPair(sums, r, aAttracts && pairAttracts(state, b), -1);
    });
  }
  total.spring += sums.spring;
  total.attraction += sums.attraction;
  total.repulsion += sums.repulsion;
}

// The shell particles in slices of z as wide as the reach, so that a pair
// within reach lies in one slice or in two neighbouring ones (z does not
// wrap). Slices are folded onto a fixed number of buckets; slices that
// share a bucket only add pairs that the distance test then drops.
constexpr int zBuckets = 64;
static_assert((zBuckets & (zBuckets - 1)) == 0, "a power of two");

// Reaches of the slices and of the quick test, somewhat beyond the cut-offs
// (10 and 50) so that the quick test in float, which wraps a little
// differently from the step, never drops a pair the step would reach.
constexpr float attractingReach = attractionRange * 1.01f;
constexpr float repellingReach = repulsionOnset * 1.01f;
constexpr float attractingSquare = attractingReach * attractingReach;
constexpr float repellingSquare = repellingReach * repellingReach;

// The slice of z, folded onto the buckets. Beyond 9e15 slices, and for a z
// that is not finite, every particle goes to bucket 0: floats there are
// further apart than any reach, so only particles with equal z can be in
// reach of each other, and they share the bucket.
int bucketOf(float z, double reach) {
  const double slices = double(z) / reach;
  if (!(std::fabs(slices) < 9e15))
    return 0;
  auto slice = static_cast<std::int64_t>(slices);
  slice -= slices < double(slice);
  return int(slice & (zBuckets - 1));
}

// Three entries beyond the last shell particle let the quick test read four
// at a time; they are filled, and never counted.
constexpr int bucketRoom = maxParticles + 3;

// Shell particles in bucket order, a column per field so that the quick
// test runs over many pairs at once: bucket b holds the entries
// start[b] ... start[b + 1] - 1. limit holds the squared reach of the test
// towards an entry for a partner that attracts (the attracting reach when
// the entry attracts too); repellingLimit the one for any other partner.

struct ShellBuckets {
  std::array<float, bucketRoom> x;
  std::array<float, bucketRoom> y;
  std::array<float, bucketRoom> z;
  std::array<float, bucketRoom> limit;
  std::array<float, bucketRoom> repellingLimit;
  std::array<std::int16_t, bucketRoom> index;
  std::array<std::int16_t, zBuckets + 1> start;
};

void fillBuckets(const SimulationState &state, double reach,
                 ShellBuckets &table) {
  std::array<std::uint8_t, maxParticles + 1> bucket;
  std::array<std::int16_t, zBuckets + 1> next{};
  for (int i = 1; i <= state.particleCount; ++i) {
    const Particle &p = state.particles[i];
    if (p.kind != shellKind)
      continue;
    bucket[i] = std::uint8_t(bucketOf(p.position.z, reach));
    ++next[bucket[i] + 1];
  }
  for (int b = 1; b <= zBuckets; ++b)
    next[b] = std::int16_t(next[b] + next[b - 1]);
  table.start = next;
  for (int i = 1; i <= state.particleCount; ++i) {
    const Particle &p = state.particles[i];
    if (p.kind != shellKind)
      continue;
    const int at = next[bucket[i]]++;
    table.x[at] = p.position.x;
    table.y[at] = p.position.y;
    table.z[at] = p.position.z;
    table.limit[at] =
        pairAttracts(state, p) ? attractingSquare : repellingSquare;
    table.index[at] = std::int16_t(i);
  }
  const int count = table.start[zBuckets];
  for (int at = count; at < count + 3; ++at) {
    table.x[at] = table.y[at] = table.z[at] = 0;
    table.limit[at] = repellingSquare;
    table.index[at] = 0;
  }
  std::fill(table.repellingLimit.begin(),
            table.repellingLimit.begin() + count + 3, repellingSquare);
}

// The quick test takes four partners at a time, in the compiler's vector
// types (GCC and Clang): float lanes, and lanes of all ones or all zeros.
using FourFloats = float __attribute__((vector_size(16)));
using FourLanes = std::int32_t __attribute__((vector_size(16)));

inline FourFloats loadFour(const float *from) {
  FourFloats v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

// roughlyWrapped on four lanes: 500 with the lane's sign taken off where
// the magnitude is above 250.
inline FourFloats roughlyWrappedFour(FourFloats d) {
  const FourLanes bits = FourLanes(d);
  const FourLanes sign = bits & std::int32_t(0x80000000u);
  const FourFloats magnitude = FourFloats(bits & 0x7fffffff);
  const FourLanes far = magnitude > 250.0f;
  const FourLanes period = FourLanes(FourFloats{500, 500, 500, 500}) | sign;
  return d - FourFloats(period & far);
}

// Entries first ... last - 1 that pass the quick test with entry s, written
// to near from count on; returns the new count. No branch per partner.
int gatherNear(const ShellBuckets &table, int s, int first, int last,
               std::array<std::int16_t, bucketRoom> &near, int count) {
  const float *limits = table.limit[s] == attractingSquare
                            ? table.limit.data()
                            : table.repellingLimit.data();
  const float x = table.x[s], y = table.y[s], z = table.z[s];
  for (int t = first; t < last; t += 4) {
    const FourFloats dx = roughlyWrappedFour(loadFour(&table.x[t]) - x);
    const FourFloats dy = roughlyWrappedFour(loadFour(&table.y[t]) - y);
    const FourFloats dz = loadFour(&table.z[t]) - z;
    const FourLanes lane = FourLanes{0, 1, 2, 3} + t;
    const FourLanes pass =
        (dx * dx + dy * dy + dz * dz < loadFour(limits + t)) & (lane < last);
    for (int k = 0; k < 4; ++k) {
      near[count] = std::int16_t(t + k);
      count += pass[k] & 1;
    }
  }
  return count;
}

// Every pair of shell particles, bonded or not, within reach.
void addShellPairs(const SimulationState &state, Sums &total) {
  const bool anyAttract = state.attractionMode != AttractionMode::none;
  const double reach = anyAttract ? attractingReach : repellingReach;
  ShellBuckets table;
  fillBuckets(state, reach, table);
  Sums sums;
  std::array<std::int16_t, bucketRoom> near;
  for (int b = 0; b < zBuckets; ++b) {
    const int nextBucket = (b + 1) % zBuckets;
    for (int s = table.start[b]; s < table.start[b + 1]; ++s) {
      int count = gatherNear(table, s, s + 1, table.start[b + 1], near, 0);
      count = gatherNear(table, s, table.start[nextBucket],
                         table.start[nextBucket + 1], near, count);
      const bool attracts = table.limit[s] == attractingSquare;
      for (int k = 0; k < count; ++k) {
        const int t = near[k];
        const int i = std::min(table.index[s], table.index[t]);
        const int j = std::max(table.index[s], table.index[t]);
        const float r = stepDistance(state.particles[i], state.particles[j]);
        if (r != 0)
          addShellPair(sums, r, attracts && table.limit[t] == attractingSquare,
                       1);
      }
    }
  }
  total.attraction += sums.attraction;
  total.repulsion += sums.repulsion;
}

} // namespace

// The potentials are written without branches on r (clamps and a select),
// since pairs on both sides of every branch point are common.
double springPotential(double r) {
  const double stretch = r - springRestLength;
  const double factor =
      stretch > 0 ? springStretchFactor : springCompressionFactor;
  return -0.5 * springOverall * factor * (stretch * stretch);
}

// At r = 50 and beyond the clamped distance is 50, where both terms are 0
// exactly; below 10 it is 10, the bottom of the well.
double attractionPotential(double r) {
  const double at =
      std::clamp(r, double(attractionInnerCut), double(attractionRange));
  const double centre = attractionWellCentre;
  return double(attractionCurvature) / 3 *
             (cube(attractionRange - centre) - cube(at - centre)) -
         attractionDepth * (attractionRange - at);
}

// The slope's part runs from 0 at r = 10 to 1 at r = 9; the plateau's part
// grows linearly below 9.
double repulsionPotential(double r) {
  const double intoSlope =
      std::clamp(double(repulsionOnset) - r, 0.0,
                 double(repulsionOnset) - repulsionPlateau);
  const double intoPlateau = std::max(double(repulsionPlateau) - r, 0.0);
  return 0.5 * repulsionSlope * (intoSlope * intoSlope) +
         repulsionSlope * intoPlateau;
}

Energies computeEnergies(const SimulationState &state) {
  const double kinetic = kineticEnergy(state);
  Sums sums;
  addShellPairs(state, sums);
  addSprings(state, sums);
  const double pair = sums.attraction + sums.repulsion;
  Energies e;
  e.kinetic = float(kinetic);
  e.spring = float(sums.spring);
  e.attraction = float(sums.attraction);
  e.repulsion = float(sums.repulsion);
  e.pair = float(pair);
  e.total = float(kinetic + sums.spring + pair);
  return e;
}

} // namespace physik
