// The energies' arithmetic on SSE2 lanes (baseline on every x86-64, so the
// bits do not depend on the machine): four pair distances at a time, and the
// potentials two at a time, each lane giving exactly the bits of the scalar
// code it stands for.
//
// Why the lanes equal the scalar code:
// - the step forms an offset component as float(double(b) - a); the double
//   difference of two floats rounded to float is the float difference, since
//   double has more than twice float's digits plus two (and so for 500 - |d|);
// - the step's wrap gives (500 - |d|) with some sign where |d| > 250, else d;
//   only its magnitude enters the square, and that is min(||d| - 500|, |d|)
//   (for NaN and infinity too, with the operands in this order);
// - the squared length is summed in double as offsetSquaredLength does;
// - the root of a float rounded to float is sqrtps of it, for the same reason
//   as the difference;
// - the potentials are the same double operations in the same order as
//   springPotential, repulsionPotential and attractionPotential, for any
//   finite r (their clamps become max and min).
#pragma once

#include "simulation/force_laws.h"
#include "simulation/pair_offset.h"
#include "simulation/state.h"

#include <emmintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace physik::lanes {

inline __m128 magnitude(__m128 v) {
  return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
}

// |the step's wrapped component| of four offsets d (x or y).
inline __m128 wrappedMagnitude(__m128 d) {
  const __m128 m = magnitude(d);
  const __m128 other = magnitude(_mm_sub_ps(m, _mm_set1_ps(wrapPeriod)));
  return _mm_min_ps(other, m);
}

inline __m128d squaredLengthTwo(__m128 x, __m128 y, __m128 z) {
  const __m128d dx = _mm_cvtps_pd(x);
  const __m128d dy = _mm_cvtps_pd(y);
  const __m128d dz = _mm_cvtps_pd(z);
  return _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)),
                    _mm_mul_pd(dz, dz));
}

inline __m128 upperHalf(__m128 v) { return _mm_movehl_ps(v, v); }

// A particle's position, loaded with the float after it (the first component
// of the velocity), which the offsets ignore.
inline __m128 positionAndNext(const Particle &p) {
  static_assert(offsetof(Particle, position) + sizeof(Vektor::Vector3) + 4 <=
                sizeof(Particle));
  return _mm_loadu_ps(&p.position.x);
}

// The position at a byte offset from `positions` (of a particle in the
// table, or of a copy of a position followed by a fourth float), and the
// float after it.
inline __m128 positionAt(const char *positions, std::int32_t offset) {
  static_assert(offsetof(Particle, position) == 0);
  return _mm_loadu_ps(reinterpret_cast<const float *>(positions + offset));
}

// A particle's velocity, loaded with the float after it (its kind and marks),
// which the kinetic energy ignores.
inline __m128 velocityAndNext(const Particle &p) {
  static_assert(offsetof(Particle, velocity) + sizeof(Vektor::Vector3) + 4 <=
                sizeof(Particle));
  return _mm_loadu_ps(&p.velocity.x);
}

// The step's distance of four pairs from their unwrapped float offsets.
inline __m128 stepDistanceFour(__m128 dx, __m128 dy, __m128 dz) {
  dx = wrappedMagnitude(dx);
  dy = wrappedMagnitude(dy);
  const __m128 low = _mm_cvtpd_ps(squaredLengthTwo(dx, dy, dz));
  const __m128 high = _mm_cvtpd_ps(
      squaredLengthTwo(upperHalf(dx), upperHalf(dy), upperHalf(dz)));
  return _mm_sqrt_ps(_mm_movelh_ps(low, high));
}

// The four offsets b - a of pairs whose positions are the first three floats
// of the given quadruples (a fourth float follows each position and is
// ignored), as x, y and z lanes.
struct Offsets {
  __m128 x, y, z;
};
inline Offsets offsetsFour(const __m128 a[4], const __m128 b[4]) {
  __m128 d0 = _mm_sub_ps(b[0], a[0]);
  __m128 d1 = _mm_sub_ps(b[1], a[1]);
  __m128 d2 = _mm_sub_ps(b[2], a[2]);
  __m128 d3 = _mm_sub_ps(b[3], a[3]);
  _MM_TRANSPOSE4_PS(d0, d1, d2, d3);
  return {d0, d1, d2};
}

using namespace laws;

inline __m128d springPotentialTwo(__m128d r) {
  constexpr double stretched = -0.5 * springOverall * springStretchFactor;
  constexpr double compressed = -0.5 * springOverall * springCompressionFactor;
  const __m128d stretch = _mm_sub_pd(r, _mm_set1_pd(springRestLength));
  // The select as compressed ^ (mask & (stretched ^ compressed)), on bits.
  const __m128d both =
      _mm_xor_pd(_mm_set1_pd(stretched), _mm_set1_pd(compressed));
  const __m128d factor =
      _mm_xor_pd(_mm_set1_pd(compressed),
                 _mm_and_pd(_mm_cmpgt_pd(stretch, _mm_setzero_pd()), both));
  return _mm_mul_pd(factor, _mm_mul_pd(stretch, stretch));
}

inline __m128d repulsionPotentialTwo(__m128d r) {
  const __m128d intoSlope = _mm_min_pd(
      _mm_max_pd(_mm_sub_pd(_mm_set1_pd(repulsionOnset), r), _mm_setzero_pd()),
      _mm_set1_pd(double(repulsionOnset) - repulsionPlateau));
  const __m128d intoPlateau = _mm_max_pd(
      _mm_sub_pd(_mm_set1_pd(repulsionPlateau), r), _mm_setzero_pd());
  return _mm_add_pd(_mm_mul_pd(_mm_set1_pd(0.5 * repulsionSlope),
                               _mm_mul_pd(intoSlope, intoSlope)),
                    _mm_mul_pd(_mm_set1_pd(repulsionSlope), intoPlateau));
}

inline __m128d attractionPotentialTwo(__m128d r) {
  constexpr double centre = attractionWellCentre;
  constexpr double outer = double(attractionRange) - centre;
  const __m128d at = _mm_min_pd(_mm_max_pd(r, _mm_set1_pd(attractionInnerCut)),
                                _mm_set1_pd(attractionRange));
  const __m128d u = _mm_sub_pd(at, _mm_set1_pd(centre));
  const __m128d cube = _mm_mul_pd(_mm_mul_pd(u, u), u);
  return _mm_sub_pd(
      _mm_mul_pd(_mm_set1_pd(double(attractionCurvature) / 3),
                 _mm_sub_pd(_mm_set1_pd(outer * outer * outer), cube)),
      _mm_mul_pd(_mm_set1_pd(attractionDepth),
                 _mm_sub_pd(_mm_set1_pd(attractionRange), at)));
}

// The distances of a run of pairs and the masks of those that count, found
// in one pass and summed in a second: each pass's iterations are short enough
// for the processor to overlap many of them (in one pass, the chain from the
// loads through the root to the sums keeps it waiting).
inline constexpr int chunkPairs = 512;
struct DistanceChunk {
  alignas(32) std::array<float, chunkPairs> r;
  alignas(32) std::array<std::int32_t, chunkPairs> counted;
};

// Four running sums of the terms of a list (the springs of its pairs, the
// kinetic energies of the particles): its k-th term adds to sum k mod 4, and
// the sums are combined as (s0 + s1) + (s2 + s3). Four chains of additions a
// quarter as long as one sum in order, and the same bits from lanes of any
// width that keep the assignment.
struct RunningSums {
  // Sums 0 and 1, and 2 and 3.
  __m128d low = _mm_setzero_pd();
  __m128d high = _mm_setzero_pd();

  // Adds four consecutive terms of the list, two by two.
  void add(__m128d firstTwo, __m128d lastTwo) {
    low = _mm_add_pd(low, firstTwo);
    high = _mm_add_pd(high, lastTwo);
  }
  double value() const {
    return (_mm_cvtsd_f64(low) + _mm_cvtsd_f64(_mm_unpackhi_pd(low, low))) +
           (_mm_cvtsd_f64(high) + _mm_cvtsd_f64(_mm_unpackhi_pd(high, high)));
  }
};

} // namespace physik::lanes
