/*
 * Sums the spring, repulsion and attraction energies of listed pairs and the squared speeds of the
 * particles on 256-bit registers, and compares the bond table with its copy. Pairs take two passes
 * per chunk: byte offsets become distances and masks in a DistanceChunk, then a second loop widens
 * them to double and hands them to a lambda that adds the potentials. Springs and speeds go to
 * four running sums, where order matters; repulsion and attraction go in as whole-number parts,
 * where it does not. A caller must have got avx2 from widestLaneWidth before it enters the wide
 * functions.
 */
#include "simulation/energy_wide_lanes.h"

#include "simulation/bond_scan.h"
#include "simulation/force_laws.h"
#include "simulation/pair_offset.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace physik {

LaneWidth widestLaneWidth() {
  // The compiler's check reads the processor's features and whether the
  // system saves the 256-bit registers.
  static const LaneWidth width =
      __builtin_cpu_supports("avx2") ? LaneWidth::avx2 : LaneWidth::sse2;
  return width;
}

// Everything below is compiled for AVX2 and called only where the processor
// has it. No fused multiply-add: only the operations the SSE2 code does.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))),                  \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,no-fma")
#endif

namespace wide {
namespace {

using namespace laws;

// Lane for lane, the functions of energy_lanes.h.

inline __m256 magnitude(__m256 v) {
  return _mm256_and_ps(v, _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff)));
}

// With a period of 500, d = -480 gives m = 480 and other = 20, so 20; d = 100 gives 100 and 400,
// so 100.
inline __m256 wrappedMagnitude(__m256 d) {
  const __m256 m = magnitude(d);
  const __m256 other = magnitude(_mm256_sub_ps(m, _mm256_set1_ps(wrapPeriod)));
  return _mm256_min_ps(other, m);
}

// The squares must be added as (x^2 + y^2) + z^2, since another order could change the last bit.
// Serves both pair offsets and velocities.
inline __m256d squaredLengthFour(__m128 x, __m128 y, __m128 z) {
  const __m256d dx = _mm256_cvtps_pd(x);
  const __m256d dy = _mm256_cvtps_pd(y);
  const __m256d dz = _mm256_cvtps_pd(z);
  return _mm256_add_pd(
      _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)),
      _mm256_mul_pd(dz, dz));
}

inline __m128 lowHalf(__m256 v) { return _mm256_castps256_ps128(v); }
inline __m128 highHalf(__m256 v) { return _mm256_extractf128_ps(v, 1); }

using lanes::positionAt;

// The x, y and z lanes of four quadruples in each half (the four-by-four
// transpose within each half).
struct Components {
  __m256 x, y, z;
};
inline Components transposed(const __m256 v[4]) {
  // Unpacks and shuffles work within each 128-bit half: xy01 holds x0 x1 y0 y1 and zw01 holds z0
  // z1 w0 w1, so the shuffles below gather x0 ... x3, y0 ... y3 and z0 ... z3. The fourth float,
  // w, is dropped.
  const __m256 xy01 = _mm256_unpacklo_ps(v[0], v[1]);
  const __m256 zw01 = _mm256_unpackhi_ps(v[0], v[1]);
  const __m256 xy23 = _mm256_unpacklo_ps(v[2], v[3]);
  const __m256 zw23 = _mm256_unpackhi_ps(v[2], v[3]);
  return {_mm256_shuffle_ps(xy01, xy23, _MM_SHUFFLE(1, 0, 1, 0)),
          _mm256_shuffle_ps(xy01, xy23, _MM_SHUFFLE(3, 2, 3, 2)),
          _mm256_shuffle_ps(zw01, zw23, _MM_SHUFFLE(1, 0, 1, 0))};
}

// The 64-bit masks of the lanes of pairs (or particles) 0 ... 3 and 4 ... 7
// from one of eight 32-bit lanes.
struct TwoMasks {
  __m256d low, high;
};
inline TwoMasks widened(__m256i mask) {
  // Sign extension turns a lane of 32 ones into 64 ones and keeps zero as zero, so an AND with a
  // double either keeps it whole or gives +0.0.
  return {
      _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm256_castsi256_si128(mask))),
      _mm256_castsi256_pd(
          _mm256_cvtepi32_epi64(_mm256_extracti128_si256(mask, 1)))};
}

// The lanes k < left.
inline __m256i lanesBelow(int left) {
  // For example, left = 3 selects lanes 0, 1 and 2; 8 or more selects all eight, and 0 or less
  // none.
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(left),
                            _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The step's distance of the eight pairs first[k], second[k] for k < 8:
// lanes 0 ... 3 hold pairs 0 ... 3, lanes 4 ... 7 pairs 4 ... 7.
inline __m256 distancesEight(const char *particles, const std::int32_t *first,
                             const std::int32_t *second) {
  __m256 d[4];
  for (int q = 0; q < 4; ++q) {
    // The high half comes first in _mm256_set_m128. Pair q + 4 has to sit above pair q for the
    // transpose to leave the pairs in list order across the eight lanes.
    const __m256 a = _mm256_set_m128(positionAt(particles, first[q + 4]),
                                     positionAt(particles, first[q]));
    const __m256 b = _mm256_set_m128(positionAt(particles, second[q + 4]),
                                     positionAt(particles, second[q]));
    d[q] = _mm256_sub_ps(b, a);
  }
  const Components c = transposed(d);
  const __m256 x = wrappedMagnitude(c.x), y = wrappedMagnitude(c.y), z = c.z;
  const __m128 low =
      _mm256_cvtpd_ps(squaredLengthFour(lowHalf(x), lowHalf(y), lowHalf(z)));
  const __m128 high =
      _mm256_cvtpd_ps(squaredLengthFour(highHalf(x), highHalf(y), highHalf(z)));
  return _mm256_sqrt_ps(_mm256_set_m128(high, low));
}

inline __m256d lowDistances(__m256 r) { return _mm256_cvtps_pd(lowHalf(r)); }
inline __m256d highDistances(__m256 r) { return _mm256_cvtps_pd(highHalf(r)); }

inline __m256d springPotentialFour(__m256d r) {
  constexpr double stretched = -0.5 * springOverall * springStretchFactor;
  constexpr double compressed = -0.5 * springOverall * springCompressionFactor;
  const __m256d stretch = _mm256_sub_pd(r, _mm256_set1_pd(springRestLength));
  const __m256d both =
      _mm256_xor_pd(_mm256_set1_pd(stretched), _mm256_set1_pd(compressed));
  // Where the stretch is positive the two XORs cancel compressed and leave stretched. So r = 50
  // gives 0.1 * 25 = 2.5, and r = 40 gives 0.5 * 25 = 12.5.
  const __m256d factor = _mm256_xor_pd(
      _mm256_set1_pd(compressed),
      _mm256_and_pd(_mm256_cmp_pd(stretch, _mm256_setzero_pd(), _CMP_GT_OS),
                    both));
  return _mm256_mul_pd(factor, _mm256_mul_pd(stretch, stretch));
}

// Splits the way in from the onset into a part on the slope, at most 1 long, and a part on the
// plateau. At r = 9.5 they are 0.5 and 0, giving 0.375 * 0.25 = 0.09375; at r = 8 they are 1 and
// 1, giving 0.375 + 0.75 = 1.125.
inline __m256d repulsionPotentialFour(__m256d r) {
  const __m256d intoSlope = _mm256_min_pd(
      _mm256_max_pd(_mm256_sub_pd(_mm256_set1_pd(repulsionOnset), r),
                    _mm256_setzero_pd()),
      _mm256_set1_pd(double(repulsionOnset) - repulsionPlateau));
  const __m256d intoPlateau = _mm256_max_pd(
      _mm256_sub_pd(_mm256_set1_pd(repulsionPlateau), r), _mm256_setzero_pd());
  return _mm256_add_pd(
      _mm256_mul_pd(_mm256_set1_pd(0.5 * repulsionSlope),
                    _mm256_mul_pd(intoSlope, intoSlope)),
      _mm256_mul_pd(_mm256_set1_pd(repulsionSlope), intoPlateau));
}

inline __m256d attractionPotentialFour(__m256d r) {
  constexpr double centre = attractionWellCentre;
  constexpr double outer = double(attractionRange) - centre;
  // The clamp replaces the branches at both cut-offs: r = 60 becomes 50, where both products are
  // 0, and r = 5 becomes 10, which gives the constant inner value of about -13.33.
  const __m256d at =
      _mm256_min_pd(_mm256_max_pd(r, _mm256_set1_pd(attractionInnerCut)),
                    _mm256_set1_pd(attractionRange));
  const __m256d u = _mm256_sub_pd(at, _mm256_set1_pd(centre));
  const __m256d cube = _mm256_mul_pd(_mm256_mul_pd(u, u), u);
  return _mm256_sub_pd(
      _mm256_mul_pd(_mm256_set1_pd(double(attractionCurvature) / 3),
                    _mm256_sub_pd(_mm256_set1_pd(outer * outer * outer), cube)),
      _mm256_mul_pd(_mm256_set1_pd(attractionDepth),
                    _mm256_sub_pd(_mm256_set1_pd(attractionRange), at)));
}

// OrderFreeSum's parts of terms, four lanes at a time (a plain aggregate:
// what the compiler would write for a class is not compiled for AVX2).
struct WideParts {
  // Sum of whole numbers in units of 1 / highScale.
  __m256d high;
  // Sum of whole numbers in the finer units of 1 / (highScale * middleScale).
  __m256d middle;
};

// Adding the constant pushes the fraction out of the double, so the addition itself rounds, in the
// current rounding mode, and the subtraction brings the whole number back. The two operations must
// not be reassociated, or they would cancel and return v unrounded.
inline __m256d nearestWhole(__m256d v) {
  const __m256d magic = _mm256_set1_pd(lanes::OrderFreeSum::magicWhole);
  return _mm256_sub_pd(_mm256_add_pd(v, magic), magic);
}

// Splits each term into a whole number of high units and the rest, rounded to whole middle units:
// a term that scales to 7.3 adds 7 to high, and 0.3 * middleScale, rounded, to middle. Whole
// numbers add exactly while the sums fit in a double's 53 bits, which is why the order of the
// terms does not matter.
inline void addTerms(WideParts &parts, __m256d terms) {
  using Sum = lanes::OrderFreeSum;
  const __m256d scaled = _mm256_mul_pd(terms, _mm256_set1_pd(Sum::highScale));
  const __m256d h = nearestWhole(scaled);
  const __m256d m = nearestWhole(_mm256_mul_pd(
      _mm256_sub_pd(scaled, h), _mm256_set1_pd(Sum::middleScale)));
  parts.high = _mm256_add_pd(parts.high, h);
  parts.middle = _mm256_add_pd(parts.middle, m);
}

// Adds lanes 2 and 3 onto lanes 0 and 1, the width that OrderFreeSum takes.
inline __m128d foldedHalves(__m256d v) {
  return _mm_add_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
}

inline void addParts(const WideParts &parts, lanes::OrderFreeSum &sum) {
  sum.addParts(foldedHalves(parts.high), foldedHalves(parts.middle));
}

using lanes::chunkPairs;
using lanes::DistanceChunk;

// Fills the chunk with the pairs from k on (at most chunkPairs); returns how
// many lanes it filled, a multiple of eight.
inline int fillChunk(const char *particles, const std::int32_t *first,
                     const std::int32_t *second, int k, int count,
                     DistanceChunk &chunk) {
  // Rounds the pairs left up to a multiple of eight: 13 left fill 16 lanes, 600 left fill 512. Up
  // to seven entries past the count are therefore read and their positions loaded before the mask
  // drops them, so the padding must hold offsets of readable memory.
  const int filled = std::min(count - k + 7, chunkPairs) / 8 * 8;
  for (int c = 0; c < filled; c += 8) {
    const __m256 r = distancesEight(particles, first + k + c, second + k + c);
    // An aligned store: it relies on the chunk's alignas(32) and on c moving in steps of eight
    // floats.
    _mm256_store_ps(&chunk.r[c], r);
    // A lane counts if its pair is within the list and its distance is not 0, where the step gives
    // no force. The comparison is the unordered one, so a NaN distance counts, as it does with !=
    // on floats.
    _mm256_store_si256(
        reinterpret_cast<__m256i *>(&chunk.counted[c]),
        _mm256_and_si256(lanesBelow(count - k - c),
                         _mm256_castps_si256(_mm256_cmp_ps(
                             r, _mm256_setzero_ps(), _CMP_NEQ_UQ))));
  }
  return filled;
}

// Calls add(low, high, counted) for the listed pairs eight at a time, in
// order: the distances of pairs 0 ... 3 and 4 ... 7 of the eight in double,
// and the masks of those that count.
template <class Add>
inline void
forEightPairsAtATime(const char *particles, const std::int32_t *first,
                     const std::int32_t *second, int count, Add add) {
  // Left uninitialised; the second loop reads just the lanes that fillChunk has filled.
  DistanceChunk chunk;
  for (int k = 0; k < count; k += chunkPairs) {
    const int filled = fillChunk(particles, first, second, k, count, chunk);
    for (int c = 0; c < filled; c += 8) {
      const __m256 r = _mm256_load_ps(&chunk.r[c]);
      add(lowDistances(r), highDistances(r),
          widened(_mm256_load_si256(
              reinterpret_cast<const __m256i *>(&chunk.counted[c]))));
    }
  }
}

} // namespace

void addSprings(const SimulationState &state, const std::int32_t *first,
                const std::int32_t *second, int count,
                lanes::RunningSums &sums) {
  // Lane m of the four running sums is sum m: pairs k + m, then k + 4 + m.
  __m256d running = _mm256_set_m128d(sums.high, sums.low);
  forEightPairsAtATime(
      particleBytes(state), first, second, count,
      [&](__m256d low, __m256d high, const TwoMasks &counted) {
        // Low before high keeps each running sum in list order, which the bits depend on. Lanes
        // that do not count add +0.0 and leave the sum's value alone.
        running = _mm256_add_pd(
            running, _mm256_and_pd(counted.low, springPotentialFour(low)));
        running = _mm256_add_pd(
            running, _mm256_and_pd(counted.high, springPotentialFour(high)));
      });
  sums.low = _mm256_castpd256_pd128(running);
  sums.high = _mm256_extractf128_pd(running, 1);
}

void addPairs(const char *positions, const std::int32_t *first,
              const std::int32_t *second, int count, bool repulsion,
              bool attraction, lanes::OrderFreeSum &repulsionSum,
              lanes::OrderFreeSum &attractionSum) {
  // The parts build up over the whole list and reach the caller's sums once, at the end. A
  // potential that was not asked for stays at zero there.
  WideParts repelling{_mm256_setzero_pd(), _mm256_setzero_pd()};
  WideParts attracting = repelling;
  forEightPairsAtATime(
      positions, first, second, count,
      [&](__m256d low, __m256d high, const TwoMasks &counted) {
        if (repulsion) {
          addTerms(repelling,
                   _mm256_and_pd(counted.low, repulsionPotentialFour(low)));
          addTerms(repelling,
                   _mm256_and_pd(counted.high, repulsionPotentialFour(high)));
        }
        if (attraction) {
          addTerms(attracting,
                   _mm256_and_pd(counted.low, attractionPotentialFour(low)));
          addTerms(attracting,
                   _mm256_and_pd(counted.high, attractionPotentialFour(high)));
        }
      });
  addParts(repelling, repulsionSum);
  addParts(attracting, attractionSum);
}

// Adds the bare squares, without the factor of half the mass. The table is used from index 1, so
// particle 1 falls in lane 0; with no particles the sums come back unchanged.
void addSquaredSpeeds(const SimulationState &state, lanes::RunningSums &sums) {
  const int n = state.particleCount;
  __m256d running = _mm256_set_m128d(sums.high, sums.low);
  for (int i = 1; i <= n; i += 8) {
    const Particle *first = &state.particles[i];
    __m256 v[4];
    if (i + 7 <= n) {
      for (int q = 0; q < 4; ++q)
        v[q] = _mm256_set_m128(lanes::velocityAndNext(first[q + 4]),
                               lanes::velocityAndNext(first[q]));
    } else {
      // The last group repeats the last live particle instead of reading beyond it. With n = 10
      // and i = 9, last is 1, the loads take particles 9, 10, 10 and so on, and lanesBelow(2)
      // keeps the first two.
      const int last = n - i;
      for (int q = 0; q < 4; ++q)
        v[q] = _mm256_set_m128(
            lanes::velocityAndNext(first[std::min(q + 4, last)]),
            lanes::velocityAndNext(first[std::min(q, last)]));
    }
    const Components c = transposed(v);
    const TwoMasks inTable = widened(lanesBelow(n + 1 - i));
    running = _mm256_add_pd(
        running,
        _mm256_and_pd(inTable.low, squaredLengthFour(lowHalf(c.x), lowHalf(c.y),
                                                     lowHalf(c.z))));
    running = _mm256_add_pd(
        running, _mm256_and_pd(inTable.high,
                               squaredLengthFour(highHalf(c.x), highHalf(c.y),
                                                 highHalf(c.z))));
  }
  sums.low = _mm256_castpd256_pd128(running);
  sums.high = _mm256_extractf128_pd(running, 1);
}

bool sameCopiedBlocks(const unsigned char *table, const unsigned char *copy,
                      int n) {
  static_assert(bondscan::copiedBlockBytes == sizeof(__m256i));
  // Collects every differing bit over all blocks without leaving early, so the result is true if
  // no bit differs, and also if there are no blocks.
  __m256i differ = _mm256_setzero_si256();
  for (int b = 0; b < bondscan::copiedBlocksEnd(n); ++b) {
    // The copy is read straight through while the table is read down the rows of one block column
    // after another, so the copy must have been written in this same order.
    for (int at = bondscan::firstCopiedAt(b);
         at <= bondscan::lastCopiedAt(b, n);
         at += bondscan::rowLength, copy += bondscan::copiedBlockBytes) {
      const __m256i now =
          _mm256_loadu_si256(reinterpret_cast<const __m256i *>(table + at));
      // An aligned load, unlike the table's: the copy must start on a 32-byte boundary, and steps
      // of one block keep it there.
      const __m256i then =
          _mm256_load_si256(reinterpret_cast<const __m256i *>(copy));
      differ = _mm256_or_si256(differ, _mm256_xor_si256(now, then));
    }
  }
  return _mm256_testz_si256(differ, differ);
}

} // namespace wide

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

} // namespace physik
