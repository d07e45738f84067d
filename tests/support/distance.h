// The distance of two points in double, as tests measure it: the floats'
// differences formed exactly, then one hypot.
#pragma once

#include "vector/vector3.h"

#include <cmath>

namespace testsupport {

inline double distance(const Vektor::Vector3 &a, const Vektor::Vector3 &b) {
  return std::hypot(double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z);
}

} // namespace testsupport
