// The offset between two particles, its squared length and the distance
// exactly as the step forms them (x and y wrapped by the run's period, 500
// by default, every component rounded to a float), inline for the pair loops of
// the step and of the energies, which must see the same distances.
#pragma once

#include "vector/vector3.h"

#include <cmath>

namespace physik {

// A period and the half of it beyond which a component wraps (exact: a
// float halves without rounding).
struct Wrap {
  float period;
  float threshold;
};

constexpr Wrap wrapOf(float period) { return {period, period * 0.5f}; }

inline float wrappedComponent(float d, const Wrap &wrap) {
  const float magnitude = std::fabs(d);
  if (magnitude > wrap.threshold) {
    const double sign = d > 0 ? 1.0 : -1.0;
    return static_cast<float>((double(wrap.period) - magnitude) * -sign);
  }
  return d;
}

inline Vektor::Vector3 wrappedOffset(const Vektor::Vector3 &a,
                                     const Vektor::Vector3 &b,
                                     const Wrap &wrap) {
  return {wrappedComponent(static_cast<float>(double(b.x) - a.x), wrap),
          wrappedComponent(static_cast<float>(double(b.y) - a.y), wrap),
          static_cast<float>(double(b.z) - a.z)};
}

// The same rounding as Vektor::lengthSquared.
inline float offsetSquaredLength(const Vektor::Vector3 &d) {
  return static_cast<float>(double(d.x) * d.x + double(d.y) * d.y +
                            double(d.z) * d.z);
}

// The distance r of a pair from its squared offset, rounded to a float.
inline float pairDistance(float squared) {
  return static_cast<float>(std::sqrt(double(squared)));
}

} // namespace physik
