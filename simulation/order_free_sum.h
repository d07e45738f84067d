// A sum of the pair potentials that does not depend on the order in which
// the pairs are found: the grid of cells finds them in an order of cells,
// and a list kept from an earlier call finds them in the order of its build;
// both must give the bits of the state alone.
//
// Why it is free of the order: every term t is cut into two whole numbers
// of the units 2^-28 and 2^-61,
//   t = h 2^-28 + m 2^-61 + rest,  |rest| <= 2^-62,
// each rounded to the nearest (the magic constant 1.5 2^52 rounds any double
// below 2^51 to a whole number exactly), and the two parts are summed apart,
// in double. A pair potential is less than 16 in magnitude (asserted below),
// so |h| < 2^32 and |m| <= 2^32; a table has fewer than 2^19 pairs, so every
// partial sum is a whole number below 2^51 and every addition is exact: the
// sums are the same in any order, and so is their value, formed once at the
// end. A term of 0 (a lane not counted, a pair beyond its cut-off) adds
// nothing, so pairs listed in excess change nothing. Each term loses only
// its rest, the same wherever it comes from: the sum is within count 2^-62
// of the exact one, closer than a sum in order of double additions.
#pragma once

#include "simulation/force_laws.h"
#include "simulation/state.h"

#include <emmintrin.h>

namespace physik::lanes {

// The largest magnitudes of the pair potentials: the repulsion at r -> 0, and
// the attraction at its inner cut, below which it stays constant (its force
// is at most about 0 within the range, so it rises from there to about 0 at
// 50; 1 is room for that "about").
inline constexpr double pairPotentialBound = 16;
static_assert(0.5 * laws::repulsionSlope *
                      (double(laws::repulsionOnset) - laws::repulsionPlateau) *
                      (double(laws::repulsionOnset) - laws::repulsionPlateau) +
                  laws::repulsionSlope * laws::repulsionPlateau <
              pairPotentialBound);
inline constexpr double cubed(double v) { return v * v * v; }
// -U(10) = 0.5 (50 - 10) - c/3 ((50 - 30)^3 - (10 - 30)^3), about 13.33.
static_assert(laws::attractionDepth * (double(laws::attractionRange) -
                                       laws::attractionInnerCut) -
                  double(laws::attractionCurvature) / 3 *
                      (cubed(double(laws::attractionRange) -
                             laws::attractionWellCentre) -
                       cubed(double(laws::attractionInnerCut) -
                             laws::attractionWellCentre)) +
                  1 <
              pairPotentialBound);
static_assert(double(maxParticles) * (maxParticles - 1) / 2 < 1 << 19);

class OrderFreeSum {
public:
  // A term t is t * highScale rounded to a whole number h, and the rest
  // (t * highScale - h) * middleScale rounded to a whole number m; adding
  // magicWhole and taking it away rounds to the nearest whole number.
  static constexpr double highScale = 0x1p28;
  static constexpr double middleScale = 0x1p33;
  static constexpr double magicWhole = 0x1.8p52;

  // Adds both lanes of terms (each less than pairPotentialBound in magnitude).
  void add(__m128d terms) {
    const __m128d scaled = _mm_mul_pd(terms, _mm_set1_pd(highScale));
    const __m128d h = nearestWhole(scaled);
    const __m128d m = nearestWhole(
        _mm_mul_pd(_mm_sub_pd(scaled, h), _mm_set1_pd(middleScale)));
    addParts(h, m);
  }
  // Adds sums of the parts h and m of terms, formed as add forms them (on
  // wider lanes): whole numbers, so added exactly in any grouping.
  void addParts(__m128d highParts, __m128d middleParts) {
    high_ = _mm_add_pd(high_, highParts);
    middle_ = _mm_add_pd(middle_, middleParts);
  }

  // Takes away a sum of terms formed as this one was, exactly: the parts are
  // whole numbers, so the result is the sum without those terms.
  void subtract(const OrderFreeSum &taken) {
    high_ = _mm_sub_pd(high_, taken.high_);
    middle_ = _mm_sub_pd(middle_, taken.middle_);
  }

  double value() const {
    return whole(high_) / highScale +
           whole(middle_) / (highScale * middleScale);
  }

private:
  static __m128d nearestWhole(__m128d v) {
    const __m128d magic = _mm_set1_pd(magicWhole);
    return _mm_sub_pd(_mm_add_pd(v, magic), magic);
  }
  static double whole(__m128d lanes) {
    return _mm_cvtsd_f64(_mm_add_sd(lanes, _mm_unpackhi_pd(lanes, lanes)));
  }

  __m128d high_ = _mm_setzero_pd();
  __m128d middle_ = _mm_setzero_pd();
};

} // namespace physik::lanes
