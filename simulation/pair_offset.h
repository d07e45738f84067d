// The offset between two particles, its squared length and the distance
// exactly as the step forms them (x and y wrapped by one period of 500,
// every component rounded to a float), inline for the pair loops of the
// step and of the energies, which must see the same distances.
#pragma once

#include "vector/vector3.h"

#include <cmath>

namespace physik {

inline constexpr float wrapPeriod = 500;
inline constexpr float wrapThreshold = 250;

inline float wrappedComponent(float d) {
  const float magnitude = std::fabs(d);
  if (magnitude > wrapThreshold) {
    const double sign = d > 0 ? 1.0 : -1.0;
    return static_cast<float>((double(wrapPeriod) - magnitude) * -sign);
  }
  return d;
}

inline Vektor::Vector3 wrappedOffset(const Vektor::Vector3 &a,
                                     const Vektor::Vector3 &b) {
  return {wrappedComponent(static_cast<float>(double(b.x) - a.x)),
          wrappedComponent(static_cast<float>(double(b.y) - a.y)),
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
