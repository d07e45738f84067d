#include "simulation/energy.h"

#include "simulation/bond_list.h"
#include "simulation/bond_scan.h"
#include "simulation/energy_lanes.h"
#include "simulation/energy_wide_lanes.h"
#include "simulation/force_laws.h"
#include "simulation/order_free_sum.h"
#include "simulation/pair_offset.h"
#include "simulation/shell_pair_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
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

// The lanes k ... k + 3 below the count, and of those the pairs whose
// distance is not 0 (a pair on top of each other has no force and no
// potential).
inline __m128i lanesBelow(int left) {
  return _mm_cmplt_epi32(_mm_set_epi32(3, 2, 1, 0), _mm_set1_epi32(left));
}
inline __m128i countedLanes(__m128 r, int left) {
  return _mm_and_si128(lanesBelow(left),
                       _mm_castps_si128(_mm_cmpneq_ps(r, _mm_setzero_ps())));
}

// The 64-bit masks of the lanes of pairs 0, 1 and 2, 3 from four 32-bit ones.
struct TwoMasks {
  __m128d low, high;
};
inline TwoMasks widened(__m128i mask) {
  return {_mm_castsi128_pd(_mm_unpacklo_epi32(mask, mask)),
          _mm_castsi128_pd(_mm_unpackhi_epi32(mask, mask))};
}

// |v|^2 of particle i as (vx^2 + vy^2) + vz^2 in double, added to running
// sum (i - 1) mod 4; lanes past the last particle read it again and are not
// counted.
double kineticEnergy(const SimulationState &state, LaneWidth width) {
  const int n = state.particleCount;
  lanes::RunningSums sums;
  if (width == LaneWidth::avx2) {
    wide::addSquaredSpeeds(state, sums);
  } else {
    for (int i = 1; i <= n; i += 4) {
      const Particle *first = &state.particles[i];
      __m128 v[4];
      if (i + 3 <= n) {
        for (int lane = 0; lane < 4; ++lane)
          v[lane] = lanes::velocityAndNext(first[lane]);
      } else {
        for (int lane = 0; lane < 4; ++lane)
          v[lane] = lanes::velocityAndNext(first[std::min(lane, n - i)]);
      }
      _MM_TRANSPOSE4_PS(v[0], v[1], v[2], v[3]);
      const TwoMasks inTable = widened(lanesBelow(n + 1 - i));
      sums.add(
          _mm_and_pd(inTable.low, lanes::squaredLengthTwo(v[0], v[1], v[2])),
          _mm_and_pd(inTable.high,
                     lanes::squaredLengthTwo(lanes::upperHalf(v[0]),
                                             lanes::upperHalf(v[1]),
                                             lanes::upperHalf(v[2]))));
    }
  }
  return 0.5 * particleMass * sums.value();
}

// ---------------------------------------------------------------------------
// Pairs are collected as particle indices into a batch and evaluated four at
// a time, in the order they were collected.

constexpr int batchCapacity = 2048;
// Room beyond the capacity: a collecting step may store up to 16 entries
// past the count, and the evaluation reads up to three beyond it.
constexpr int batchRoom = batchCapacity + 16;

struct PairBatch {
  std::array<std::int16_t, batchRoom> first;
  std::array<std::int16_t, batchRoom> second;
  // Of a sweep's batch, once handed on: the pairs as byte offsets, as a kept
  // list holds them.
  std::array<std::int32_t, batchRoom> firstAt;
  std::array<std::int32_t, batchRoom> secondAt;
  int count = 0;
};

// A particle by where it lies in the table (the kept lists hold these, so
// that reading a pair needs no multiplication).
inline const Particle &particleOf(const SimulationState &state,
                                  std::int32_t byteOffset) {
  return *reinterpret_cast<const Particle *>(particleBytes(state) + byteOffset);
}

// The positions of four pairs: by particle index, or at byte offsets from
// `positions` (of the particles, or of the grid's copies), each position with
// a float after it that the offsets ignore.
inline void loadPairs(const SimulationState *state, const std::int16_t *first,
                      const std::int16_t *second, __m128 a[4], __m128 b[4]) {
  for (int lane = 0; lane < 4; ++lane) {
    a[lane] = lanes::positionAndNext(state->particles[first[lane]]);
    b[lane] = lanes::positionAndNext(state->particles[second[lane]]);
  }
}
inline void loadPairs(const char *positions, const std::int32_t *first,
                      const std::int32_t *second, __m128 a[4], __m128 b[4]) {
  for (int lane = 0; lane < 4; ++lane) {
    a[lane] = lanes::positionAt(positions, first[lane]);
    b[lane] = lanes::positionAt(positions, second[lane]);
  }
}

// The step's distance of the pairs first[k], second[k] for k < 4.
template <class Source, class Index>
inline __m128 pairDistances(Source source, const Index *first,
                            const Index *second) {
  __m128 a[4], b[4];
  loadPairs(source, first, second, a, b);
  const lanes::Offsets d = lanes::offsetsFour(a, b);
  return lanes::stepDistanceFour(d.x, d.y, d.z);
}

inline __m128d lowDistances(__m128 r) { return _mm_cvtps_pd(r); }
inline __m128d highDistances(__m128 r) {
  return _mm_cvtps_pd(lanes::upperHalf(r));
}

// Calls add(low, high, counted) for the pairs first[k], second[k], k < count,
// four at a time, in order: the distances of pairs 0, 1 and 2, 3 of the four
// in double, and the masks of those that count; three entries past the count
// must hold valid indices.
template <class Source, class Index, class Add>
inline void forFourPairsAtATime(Source source, const Index *first,
                                const Index *second, int count, Add add) {
  lanes::DistanceChunk chunk;
  for (int k = 0; k < count; k += lanes::chunkPairs) {
    const int filled = std::min(count - k + 3, lanes::chunkPairs) / 4 * 4;
    for (int c = 0; c < filled; c += 4) {
      const Index *a = first + k + c, *b = second + k + c;
      const __m128 r = pairDistances(source, a, b);
      const __m128i counted = countedLanes(r, count - k - c);
      _mm_store_ps(&chunk.r[c], r);
      _mm_store_si128(reinterpret_cast<__m128i *>(&chunk.counted[c]), counted);
    }
    for (int c = 0; c < filled; c += 4) {
      const __m128 r = _mm_load_ps(&chunk.r[c]);
      add(lowDistances(r), highDistances(r),
          widened(_mm_load_si128(
              reinterpret_cast<const __m128i *>(&chunk.counted[c]))));
    }
  }
}

void padPairs(std::int16_t *first, std::int16_t *second, int count) {
  bondscan::padToFour(first, second, count);
}

// Where pairs by index and pairs by byte offset find their particles.
inline const SimulationState *sourceOf(const SimulationState &state,
                                       const std::int16_t *) {
  return &state;
}
inline const char *sourceOf(const SimulationState &state,
                            const std::int32_t *) {
  return particleBytes(state);
}

// Adds the springs of the pairs first[k], second[k] for k < count to the
// sums, pair k to sum k mod 4; three entries past the count must hold valid
// indices.
template <class Index>
void addSprings(const SimulationState &state, const Index *first,
                const Index *second, int count, lanes::RunningSums &sums) {
  // Summed in a local copy, which can stay in registers: the chunk's vector
  // loads could otherwise alias the caller's sums.
  lanes::RunningSums running = sums;
  forFourPairsAtATime(
      sourceOf(state, first), first, second, count,
      [&](__m128d low, __m128d high, const TwoMasks &counted) {
        running.add(_mm_and_pd(counted.low, lanes::springPotentialTwo(low)),
                    _mm_and_pd(counted.high, lanes::springPotentialTwo(high)));
      });
  sums = running;
}

// The springs found by reading the bond table, in batches. A full batch
// hands on its whole groups of four and keeps the rest for the next, so that
// every bond adds to the same one of the four sums as from a list.
double springEnergy(const SimulationState &state) {
  const int n = state.particleCount;
  PairBatch batch;
  std::int16_t *first = batch.first.data(), *second = batch.second.data();
  int count = 0;
  lanes::RunningSums sums;
  for (int i = 1; i < n; ++i) {
    if (count + (n - i) > batchCapacity) {
      const int whole = count - count % 4;
      addSprings(state, first, second, whole, sums);
      std::copy(first + whole, first + count, first);
      std::copy(second + whole, second + count, second);
      count -= whole;
    }
    bondscan::appendRow(state, i, first, second, count);
  }
  padPairs(first, second, count);
  addSprings(state, first, second, count, sums);
  return sums.value();
}

// The springs of a list that is up to date, or from the table when the list
// cannot hold them all.
double springEnergy(const SimulationState &state, BondList &bonds,
                    LaneWidth width) {
  if (!bonds.update(state, width))
    return springEnergy(state);
  lanes::RunningSums sums;
  if (width == LaneWidth::avx2)
    wide::addSprings(state, bonds.firstAt(), bonds.secondAt(), bonds.count(),
                     sums);
  else
    addSprings(state, bonds.firstAt(), bonds.secondAt(), bonds.count(), sums);
  return sums.value();
}

// ---------------------------------------------------------------------------
// Pairs of shell particles within reach: the particles of one kind of sweep
// (all shell particles, or only the marked ones) sorted into cells of a grid
// in x and y (which wrap: 500 is a whole number of cells) and in slices of z,
// folded onto a fixed number of layers; a pair within reach lies in one cell
// or in two neighbouring ones (with one column, up to slicesPerReach layers
// apart). Every pair of neighbouring cells is looked at once; a quick test in
// float picks the pairs that may be within reach, and those are evaluated
// exactly. Cells that share a grid position only add pairs that the tests drop.

// Reaches of the cells and of the quick test, somewhat beyond the cut-offs
// (10 and 50) so that the quick test in float, whose square is rounded
// differently from the step's, never drops a pair the step would reach.
constexpr float attractingReach = attractionRange * 1.01f;
constexpr float repellingReach = repulsionOnset * 1.01f;

constexpr int maxColumns = 16;
constexpr int maxLayers = 64;
constexpr int maxCells = maxColumns * maxColumns * 16;
static_assert(maxLayers <= maxCells);

// Three entries beyond the last let the quick test read four at a time.
constexpr int gridRoom = maxParticles + 3;

struct ShellGrid {
  // Columns in x and in y (1, or at least 3 so that the neighbours of a cell
  // are different cells) and layers of z (at least 3); cell (cx, cy, cz) is
  // (cz * rows + cy) * columns + cx, so a row of cells is contiguous.
  int columns = 1;
  int layers = 1;
  double sliceWidth = 1;
  // Entries in cell order: cell c holds start[c] ... start[c + 1] - 1.
  std::array<float, gridRoom> x;
  std::array<float, gridRoom> y;
  std::array<float, gridRoom> z;
  // The same positions as (x, y, z, 0), for the sums to read as they read
  // particles: at byte offsets, with no look-up of the particle.
  using Quadruple = std::array<float, 4>;
  alignas(16) std::array<Quadruple, gridRoom> positions;
  std::array<std::int16_t, gridRoom> index;
  // Each entry's cell and its position in x, y and z.
  std::array<std::int16_t, gridRoom> cell;
  std::array<std::uint8_t, gridRoom> cx, cy, cz;
  std::array<std::int16_t, maxCells + 1> start;
  int count = 0;
  // Whether some pair may be further apart in x or y than the wrap
  // threshold, so that the quick test must wrap.
  bool wraps = true;
  int cells() const { return columns * columns * layers; }
};

// The whole number at or below x, when |x| < 9e15; otherwise (x not finite,
// or so far out that floats there are further apart than any reach, so only
// particles with equal coordinates can be in reach of each other) false,
// and the caller puts the particle in piece 0 for all of them to share.
inline bool wholeAtOrBelow(double x, std::int64_t &whole) {
  if (!(std::fabs(x) < 9e15))
    return false;
  whole = static_cast<std::int64_t>(x);
  whole -= x < double(whole);
  return true;
}

// Position in [0, parts) of a coordinate in a period cut into `parts`
// pieces.
inline int pieceOf(float v, double inversePeriod, int parts) {
  const double periods = double(v) * inversePeriod;
  std::int64_t whole;
  if (!wholeAtOrBelow(periods, whole))
    return 0;
  const int piece = int((periods - double(whole)) * parts);
  return std::min(piece, parts - 1);
}

// Slice of z folded onto the layers (a power of two).
inline int layerOf(float z, double inverseWidth, int layers) {
  std::int64_t slice;
  if (!wholeAtOrBelow(double(z) * inverseWidth, slice))
    return 0;
  return int(slice & (layers - 1));
}

// With one column the layers are thinner than the reach, and a pair within
// reach lies up to this many layers apart: fewer pairs are tested than with
// layers as thick as the reach (1 1/8 instead of 1 1/2 reaches of z).
constexpr int slicesPerReach = 4;
static_assert(maxLayers > slicesPerReach + 1);

// Grid dimensions for `count` particles and a reach: a few particles share
// few cells (a finer grid costs more to fill than it saves), a full table
// gets columns of at least the reach.
void chooseDimensions(ShellGrid &grid, int count, float reach) {
  if (count < 160) {
    grid.columns = 1;
    grid.layers = maxLayers;
    grid.sliceWidth = reach / slicesPerReach;
    return;
  }
  grid.columns = std::min(maxColumns, int(wrapPeriod / reach));
  grid.layers = 16;
  grid.sliceWidth = reach;
}

// Whether no two of the values are further apart than the wrap threshold
// (false if one is not a number). Rounding is monotonic, so the rounded
// difference of the extremes bounds every other.
bool withinThreshold(const float *v, int count) {
  if (count == 0)
    return true;
  __m128 low = _mm_set1_ps(v[0]), high = low;
  __m128 numbers = _mm_cmpord_ps(low, low);
  for (int k = 0; k < count; k += 4) {
    // Lanes past the count repeat the first value.
    const __m128i lane =
        _mm_add_epi32(_mm_set1_epi32(k), _mm_set_epi32(3, 2, 1, 0));
    const __m128 inRange =
        _mm_castsi128_ps(_mm_cmplt_epi32(lane, _mm_set1_epi32(count)));
    const __m128 w = _mm_or_ps(_mm_and_ps(inRange, _mm_loadu_ps(v + k)),
                               _mm_andnot_ps(inRange, _mm_set1_ps(v[0])));
    low = _mm_min_ps(low, w);
    high = _mm_max_ps(high, w);
    numbers = _mm_and_ps(numbers, _mm_cmpord_ps(w, w));
  }
  alignas(16) float lows[4], highs[4];
  _mm_store_ps(lows, low);
  _mm_store_ps(highs, high);
  const float least = std::min({lows[0], lows[1], lows[2], lows[3]});
  const float most = std::max({highs[0], highs[1], highs[2], highs[3]});
  return _mm_movemask_ps(numbers) == 15 && most - least <= wrapThreshold;
}

template <class Take>
void fillGrid(const SimulationState &state, float reach, Take take,
              ShellGrid &grid) {
  // The particles taken, in order of index.
  std::array<std::int16_t, maxParticles + 1> taken;
  int count = 0;
  for (int i = 1; i <= state.particleCount; ++i) {
    taken[count] = std::int16_t(i);
    count += take(state.particles[i]);
  }
  chooseDimensions(grid, count, reach);
  const int columns = grid.columns, layers = grid.layers;
  const double inversePeriod = 1.0 / wrapPeriod;
  const double inverseWidth = 1.0 / grid.sliceWidth;
  std::array<std::int16_t, maxCells + 1> next;
  std::fill(next.begin(), next.begin() + grid.cells() + 1, std::int16_t(0));
  std::array<std::int16_t, maxParticles + 1> cellOf;
  std::array<std::array<std::uint8_t, 4>, maxParticles + 1> pieces;
  for (int k = 0; k < count; ++k) {
    const int i = taken[k];
    const Particle &p = state.particles[i];
    int cx = 0, cy = 0;
    if (columns > 1) {
      cx = pieceOf(p.position.x, inversePeriod, columns);
      cy = pieceOf(p.position.y, inversePeriod, columns);
    }
    const int cz = layerOf(p.position.z, inverseWidth, layers);
    cellOf[i] = std::int16_t((cz * columns + cy) * columns + cx);
    pieces[i] = {std::uint8_t(cx), std::uint8_t(cy), std::uint8_t(cz), 0};
    ++next[cellOf[i] + 1];
  }
  for (int c = 1; c <= grid.cells(); ++c)
    next[c] = std::int16_t(next[c] + next[c - 1]);
  std::copy(next.begin(), next.begin() + grid.cells() + 1, grid.start.begin());
  for (int k = 0; k < count; ++k) {
    const int i = taken[k];
    const Particle &p = state.particles[i];
    const int at = next[cellOf[i]]++;
    grid.x[at] = p.position.x;
    grid.y[at] = p.position.y;
    grid.z[at] = p.position.z;
    grid.positions[at] = {p.position.x, p.position.y, p.position.z, 0};
    grid.index[at] = std::int16_t(i);
    grid.cell[at] = cellOf[i];
    grid.cx[at] = pieces[i][0];
    grid.cy[at] = pieces[i][1];
    grid.cz[at] = pieces[i][2];
  }
  grid.count = count;
  grid.wraps = !withinThreshold(grid.x.data(), count) ||
               !withinThreshold(grid.y.data(), count);
  for (int at = count; at < count + 3; ++at) {
    grid.x[at] = grid.y[at] = grid.z[at] = 0;
    grid.positions[at] = {0, 0, 0, 0};
    grid.index[at] = 0;
  }
}

// The positions of the set bits of a four-bit mask as four 16-bit lanes of
// a 64-bit word: the first four lanes of the eight-bit table's entry, which
// hold all of them (a four-bit mask has at most four set bits).
inline std::uint64_t fourBitPositions(unsigned mask) {
  std::uint64_t lanes;
  std::memcpy(&lanes, bondscan::bitPositions.positions[mask].data(),
              sizeof lanes);
  return lanes;
}

inline void storeFour(std::int16_t *to, std::uint64_t lanes) {
  std::memcpy(to, &lanes, sizeof lanes);
}

// Appends (s, t) for the entries t in first ... last - 1 that pass the quick
// test with entry s: no branch per entry.
// Without `wraps` the offsets in x and y are taken as they are: no pair of
// the grid is further apart than the step's wrap threshold there.
template <bool wraps> inline __m128 quickComponent(__m128 d) {
  return wraps ? lanes::wrappedMagnitude(d) : d;
}

template <bool wraps>
inline void gatherNear(const ShellGrid &grid, int s, int first, int last,
                       float limit, PairBatch &batch, int &count) {
  const __m128 x = _mm_set1_ps(grid.x[s]);
  const __m128 y = _mm_set1_ps(grid.y[s]);
  const __m128 z = _mm_set1_ps(grid.z[s]);
  const __m128 square = _mm_set1_ps(limit);
  constexpr std::uint64_t everyLane = 0x0001000100010001u;
  const std::uint64_t sFour = std::uint64_t(s) * everyLane;
  std::uint64_t tFour = std::uint64_t(first) * everyLane;
  const __m128i end = _mm_set1_epi32(last);
  __m128i lane =
      _mm_add_epi32(_mm_set1_epi32(first), _mm_set_epi32(3, 2, 1, 0));
  for (int t = first; t < last; t += 4) {
    const __m128 dx =
        quickComponent<wraps>(_mm_sub_ps(_mm_loadu_ps(&grid.x[t]), x));
    const __m128 dy =
        quickComponent<wraps>(_mm_sub_ps(_mm_loadu_ps(&grid.y[t]), y));
    const __m128 dz = _mm_sub_ps(_mm_loadu_ps(&grid.z[t]), z);
    const __m128 squared = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    const __m128i inRange = _mm_cmplt_epi32(lane, end);
    lane = _mm_add_epi32(lane, _mm_set1_epi32(4));
    const unsigned pass = unsigned(_mm_movemask_ps(
        _mm_and_ps(_mm_cmplt_ps(squared, square), _mm_castsi128_ps(inRange))));
    storeFour(&batch.first[count], sFour);
    storeFour(&batch.second[count], tFour + fourBitPositions(pass));
    tFour += 4 * everyLane;
    count += bondscan::bitPositions.count[pass];
  }
}

// Which potentials a sweep adds.
struct SweepTerms {
  bool repulsion = false;
  bool attraction = false;
};

// The pair sums do not depend on the order of the pairs (see
// order_free_sum.h): the grid's order and a kept list's give the same bits.
struct PairSums {
  lanes::OrderFreeSum attraction;
  lanes::OrderFreeSum repulsion;
};

template <class Potential>
inline void addCountedLanes(lanes::OrderFreeSum &sum, const TwoMasks &counted,
                            __m128d low, __m128d high, Potential potential) {
  sum.add(_mm_and_pd(counted.low, potential(low)));
  sum.add(_mm_and_pd(counted.high, potential(high)));
}

// The potentials of the unbonded shell pairs first[k], second[k] for
// k < count (byte offsets from `positions`, of the particles or of the
// grid's copies, listedPairPadding entries past the count), on lanes of the
// given width. A bonded pair has its spring and nothing else: the kept lists
// leave such pairs out, and the grid's sums take them back out.
void addPairs(const char *positions, const std::int32_t *first,
              const std::int32_t *second, int count, SweepTerms terms,
              PairSums &sums, LaneWidth width) {
  if (width == LaneWidth::avx2) {
    wide::addPairs(positions, first, second, count, terms.repulsion,
                   terms.attraction, sums.repulsion, sums.attraction);
    return;
  }
  // In a local copy, as the springs are.
  PairSums running = sums;
  forFourPairsAtATime(positions, first, second, count,
                      [&](__m128d low, __m128d high, const TwoMasks &counted) {
                        if (terms.repulsion)
                          addCountedLanes(running.repulsion, counted, low, high,
                                          lanes::repulsionPotentialTwo);
                        if (terms.attraction)
                          addCountedLanes(running.attraction, counted, low,
                                          high, lanes::attractionPotentialTwo);
                      });
  sums = running;
}

// Pads the batch's byte offsets as a kept list is padded, with pairs at the
// given offset: of particle 1, or of the grid's first copy (there is one
// even for an empty grid).
void padOffsets(PairBatch &batch, std::int32_t at) {
  for (int k = batch.count; k < batch.count + listedPairPadding; ++k)
    batch.firstAt[k] = batch.secondAt[k] = at;
}

// The batch holds entries of the grid; they become the byte offsets of their
// copies of the positions (in either order: the distance is the same).
void toGridPairs(PairBatch &batch) {
  constexpr int bytes = sizeof(ShellGrid::Quadruple);
  for (int k = 0; k < batch.count; ++k) {
    batch.firstAt[k] = batch.first[k] * bytes;
    batch.secondAt[k] = batch.second[k] * bytes;
  }
  padOffsets(batch, 0);
}

// The batch holds entries of the grid; they become the unbonded pairs of
// particles i < j, as indices.
void toUnbondedPairs(const SimulationState &state, const ShellGrid &grid,
                     PairBatch &batch) {
  int unbonded = 0;
  for (int k = 0; k < batch.count; ++k) {
    const int a = grid.index[batch.first[k]];
    const int b = grid.index[batch.second[k]];
    const int i = std::min(a, b), j = std::max(a, b);
    batch.first[unbonded] = std::int16_t(i);
    batch.second[unbonded] = std::int16_t(j);
    unbonded += !state.bonds[i][j];
  }
  batch.count = unbonded;
}

// Cells cx - 1 ... cx + 1 of the row that starts at cell `row` (the one cell
// cx when there is one column), as one or two ranges of entries.
template <class Visit>
inline void visitRowAround(const ShellGrid &grid, int row, int cx,
                           Visit visit) {
  const int columns = grid.columns;
  if (columns == 1) {
    visit(grid.start[row], grid.start[row + 1]);
    return;
  }
  const int left = cx == 0 ? columns - 1 : cx - 1;
  const int right = cx == columns - 1 ? 0 : cx + 1;
  if (left < right) {
    visit(grid.start[row + left], grid.start[row + right + 1]);
  } else {
    // The three cells run across the wrap: left ... end, 0 ... right.
    visit(grid.start[row + left], grid.start[row + columns]);
    visit(grid.start[row], grid.start[row + right + 1]);
  }
}

// Every pair of entries within reach of each other, each once: an entry's
// partners are the entries after it in its own cell, the cell after it in x,
// the three cells around it in the next row of y, and the nine cells around
// it in the next layer of z; with one column, the entries after it in its own
// layer and in the next slicesPerReach layers. The pairs are handed to
// `flush` a batch at a time: with `unbondedOnly` the unbonded ones, as
// indices i < j, else all of them as byte offsets of the grid's copies of the
// positions, with where those lie.
inline bool sweepTakes(const Particle &p, bool markedOnly) {
  return p.kind == shellKind && (p.marked || !markedOnly);
}

template <bool unbondedOnly, class Flush>
void sweepShellPairs(const SimulationState &state, float reach, bool markedOnly,
                     Flush flush) {
  ShellGrid grid;
  fillGrid(
      state, reach,
      [markedOnly](const Particle &p) { return sweepTakes(p, markedOnly); },
      grid);
  const auto handOn = [&](PairBatch &batch) {
    if constexpr (unbondedOnly) {
      toUnbondedPairs(state, grid, batch);
      flush(batch);
    } else {
      toGridPairs(batch);
      flush(batch, reinterpret_cast<const char *>(grid.positions.data()));
    }
  };
  PairBatch batch;
  int count = 0;
  const float limit = reach * reach;
  const int columns = grid.columns, layers = grid.layers;
  const int layerSize = columns * columns;
  for (int s = 0; s < grid.count; ++s) {
    if (count + grid.count + 8 > batchCapacity) {
      batch.count = count;
      handOn(batch);
      count = 0;
    }
    const int c = grid.cell[s];
    const int cx = grid.cx[s], cy = grid.cy[s], cz = grid.cz[s];
    const auto near = [&](int first, int last) {
      if (grid.wraps)
        gatherNear<true>(grid, s, first, last, limit, batch, count);
      else
        gatherNear<false>(grid, s, first, last, limit, batch, count);
    };
    const int nextLayer = (cz + 1 == layers ? 0 : cz + 1) * layerSize;
    if (columns == 1) {
      // Layers are cells: the next ones follow, except after the last.
      const int lastLayer = cz + slicesPerReach;
      if (lastLayer < layers) {
        near(s + 1, grid.start[lastLayer + 1]);
      } else {
        near(s + 1, grid.start[layers]);
        near(grid.start[0], grid.start[lastLayer - layers + 1]);
      }
      continue;
    }
    // Own cell after s, and the next cell in x.
    if (cx + 1 < columns) {
      near(s + 1, grid.start[c + 2]);
    } else {
      near(s + 1, grid.start[c + 1]);
      near(grid.start[c + 1 - columns], grid.start[c + 2 - columns]);
    }
    const int nextY = cy + 1 == columns ? 0 : cy + 1;
    visitRowAround(grid, cz * layerSize + nextY * columns, cx, near);
    for (int dy = -1; dy <= 1; ++dy) {
      const int ry = cy + dy < 0          ? columns - 1
                     : cy + dy == columns ? 0
                                          : cy + dy;
      visitRowAround(grid, nextLayer + ry * columns, cx, near);
    }
  }
  batch.count = count;
  handOn(batch);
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

namespace {

// The sweeps of shell pairs of each mode: which particles, how far, which
// potentials.
struct Sweep {
  bool markedOnly = false;
  float reach = 0;
  SweepTerms terms;
};
struct Sweeps {
  std::array<Sweep, ShellPairList::sweeps> sweep;
  int count = 0;
};

Sweeps sweepsOf(AttractionMode mode) {
  switch (mode) {
  case AttractionMode::none:
    break;
  case AttractionMode::markedPairs:
    return {{{{false, repellingReach, {true, false}},
              {true, attractingReach, {false, true}}}},
            2};
  case AttractionMode::allPairs:
    return {{{{false, attractingReach, {true, true}}}}, 1};
  }
  return {{{{false, repellingReach, {true, false}}}}, 1};
}

// Whether the grid's quick test passes the pair: the same float operations
// as gatherNear<true> (the wrapped magnitude as min(||d| - 500|, |d|) with
// minps's choice on a NaN), which equal gatherNear<false>'s where the grid
// does not wrap; in either order of the two.
inline float quickMagnitude(float d) {
  const float m = std::fabs(d);
  const float other = std::fabs(m - wrapPeriod);
  return other < m ? other : m;
}
inline bool passesQuickTest(const Particle &a, const Particle &b, float limit) {
  const float dx = quickMagnitude(b.position.x - a.position.x);
  const float dy = quickMagnitude(b.position.y - a.position.y);
  const float dz = b.position.z - a.position.z;
  return (dx * dx + dy * dy) + dz * dz < limit;
}

// Calls flush(batch) with the bonded pairs of particles that a sweep takes
// and that pass its quick test, as byte offsets, a batch at a time: from the
// bond list where it holds every bond, else from the table.
template <class Flush>
void sweepBondedPairs(const SimulationState &state, const BondList *bonds,
                      float reach, bool markedOnly, Flush flush) {
  const float limit = reach * reach;
  PairBatch batch;
  const auto take = [&](std::int32_t first, std::int32_t second) {
    const Particle &a = particleOf(state, first),
                   &b = particleOf(state, second);
    batch.firstAt[batch.count] = first;
    batch.secondAt[batch.count] = second;
    batch.count += sweepTakes(a, markedOnly) && sweepTakes(b, markedOnly) &&
                   passesQuickTest(a, b, limit);
    if (batch.count == batchCapacity) {
      padOffsets(batch, particleByteOffset(1));
      flush(batch, particleBytes(state));
      batch.count = 0;
    }
  };
  if (bonds) {
    for (int k = 0; k < bonds->count(); ++k)
      take(bonds->firstAt()[k], bonds->secondAt()[k]);
  } else {
    std::array<std::int16_t, maxParticles + 16> first, second;
    for (int i = 1; i < state.particleCount; ++i) {
      if (!sweepTakes(state.particles[i], markedOnly))
        continue;
      int count = 0;
      bondscan::appendRow(state, i, first.data(), second.data(), count);
      for (int k = 0; k < count; ++k)
        take(particleByteOffset(first[k]), particleByteOffset(second[k]));
    }
  }
  padOffsets(batch, particleByteOffset(1));
  flush(batch, particleBytes(state));
}

// The pair sums from a grid of cells. The grid's pairs include the bonded
// ones, which have their springs and nothing else; rather than look each
// pair up in the bond table, the sums take the bonded pairs that pass the
// quick test back out, exactly (order_free_sum.h): the grid finds each of
// them whose term is not 0 (it is within the cut-off, well within reach),
// and taking out a term of 0 changes nothing. `bonds` is the bond list where
// it holds every bond, else null.
PairSums shellPairSums(const SimulationState &state, LaneWidth width,
                       const BondList *bonds) {
  PairSums sums, bonded;
  const Sweeps sweeps = sweepsOf(state.attractionMode);
  for (int k = 0; k < sweeps.count; ++k) {
    const Sweep &sweep = sweeps.sweep[k];
    const auto add = [&](PairSums &to) {
      return [&](const PairBatch &batch, const char *positions) {
        addPairs(positions, batch.firstAt.data(), batch.secondAt.data(),
                 batch.count, sweep.terms, to, width);
      };
    };
    sweepShellPairs<false>(state, sweep.reach, sweep.markedOnly, add(sums));
    sweepBondedPairs(state, bonds, sweep.reach, sweep.markedOnly, add(bonded));
  }
  sums.repulsion.subtract(bonded.repulsion);
  sums.attraction.subtract(bonded.attraction);
  return sums;
}

// Lists the unbonded pairs of each sweep within its reach plus the skin.
void buildShellPairList(const SimulationState &state, ShellPairList &list,
                        std::uint64_t bondListing) {
  if (!list.startBuild(state, bondListing))
    return;
  const Sweeps sweeps = sweepsOf(state.attractionMode);
  for (int k = 0; k < sweeps.count; ++k) {
    const Sweep &sweep = sweeps.sweep[k];
    sweepShellPairs<true>(state, sweep.reach + ShellPairList::skin,
                          sweep.markedOnly, [&](const PairBatch &batch) {
                            for (int p = 0; p < batch.count; ++p)
                              list.append(k, batch.first[p], batch.second[p]);
                          });
  }
  list.finishBuild();
}

// The pair sums from a kept list, built anew when it is not current, or from
// the grid when the list is not usable.
PairSums shellPairSums(const SimulationState &state, ShellPairList &list,
                       const BondList &bonds, LaneWidth width) {
  const std::uint64_t bondListing = bonds.listing();
  const BondList *allBonds = bonds.complete() ? &bonds : nullptr;
  if (list.current(state, bondListing))
    list.noteUse();
  else if (list.shouldBuild())
    buildShellPairList(state, list, bondListing);
  else
    return shellPairSums(state, width, allBonds);
  if (!list.usable())
    return shellPairSums(state, width, allBonds);
  PairSums sums;
  const Sweeps sweeps = sweepsOf(state.attractionMode);
  for (int k = 0; k < sweeps.count; ++k)
    addPairs(particleBytes(state), list.firstAt(k), list.secondAt(k),
             list.count(k), sweeps.sweep[k].terms, sums, width);
  return sums;
}

} // namespace

EnergySums computeEnergySums(const SimulationState &state) {
  const PairSums pairs = shellPairSums(state, LaneWidth::sse2, nullptr);
  return {kineticEnergy(state, LaneWidth::sse2), springEnergy(state),
          pairs.attraction.value(), pairs.repulsion.value()};
}

EnergySums computeEnergySums(const SimulationState &state,
                             EnergyWorkspace &workspace) {
  const LaneWidth width = workspace.laneWidth;
  const double spring = springEnergy(state, workspace.bonds, width);
  const PairSums pairs =
      shellPairSums(state, workspace.shellPairs, workspace.bonds, width);
  return {kineticEnergy(state, width), spring, pairs.attraction.value(),
          pairs.repulsion.value()};
}

Energies roundedEnergies(const EnergySums &sums) {
  const double pair = sums.attraction + sums.repulsion;
  Energies e;
  e.kinetic = float(sums.kinetic);
  e.spring = float(sums.spring);
  e.attraction = float(sums.attraction);
  e.repulsion = float(sums.repulsion);
  e.pair = float(pair);
  e.total = float(sums.kinetic + sums.spring + pair);
  return e;
}

Energies computeEnergies(const SimulationState &state) {
  return roundedEnergies(computeEnergySums(state));
}

Energies computeEnergies(const SimulationState &state,
                         EnergyWorkspace &workspace) {
  return roundedEnergies(computeEnergySums(state, workspace));
}

} // namespace physik
