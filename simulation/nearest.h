// Conversion of reals to integers: the nearest integer, halves to the even
// neighbour, as everywhere in the program.
#pragma once

#include <cmath>

namespace physik {

inline double nearest(double x) { return std::nearbyint(x); }

} // namespace physik
