// Comparisons bit for bit, which tell -0 from +0 and compare not-a-number
// values by their bits: what the determinism and rounding tests need.
#pragma once

#include "simulation/state.h"
#include "vector/vector3.h"

#include <bit>
#include <cstdint>

namespace testsupport {

inline bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

inline bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline bool sameBits(const Vektor::Vector3 &a, const Vektor::Vector3 &b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

inline bool sameBits(const physik::Particle &a, const physik::Particle &b) {
  return sameBits(a.position, b.position) && sameBits(a.velocity, b.velocity) &&
         a.kind == b.kind && a.duplicate == b.duplicate && a.marked == b.marked;
}

} // namespace testsupport
