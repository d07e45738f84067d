// Comparisons bit for bit, which tell -0 from +0 and compare not-a-number
// values by their bits, and the simulation state as a list of bits, to
// compare whole: equal lists are equal states, bit for bit, the random
// generator included.
#pragma once

#include "simulation/parameters.h"
#include "simulation/state.h"
#include "vector/vector3.h"

#include <bit>
#include <cstdint>
#include <sstream>
#include <vector>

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
         a.kind == b.kind && a.duplicate == b.duplicate &&
         a.marked == b.marked && a.pinned == b.pinned;
}
inline bool sameBits(const Vektor::CoordFrame &a, const Vektor::CoordFrame &b) {
  return sameBits(a.origin, b.origin) && sameBits(a.ex, b.ex) &&
         sameBits(a.ey, b.ey) && sameBits(a.ez, b.ez);
}

inline std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

inline void addBits(std::vector<std::uint32_t> &out, const Vektor::Vector3 &v) {
  out.insert(out.end(), {bits(v.x), bits(v.y), bits(v.z)});
}

// Every value of the state that a step or an action may change, as bits, the
// physical parameters and the random generator's whole state: equal lists
// are equal states.
inline std::vector<std::uint32_t> stateBits(const physik::SimulationState &s) {
  std::vector<std::uint32_t> out;
  out.push_back(std::uint32_t(s.particleCount));
  for (int i = 1; i <= s.particleCount; ++i) {
    const physik::Particle &p = s.particles[i];
    addBits(out, p.position);
    addBits(out, p.velocity);
    out.insert(out.end(), {std::uint32_t(p.kind), std::uint32_t(p.duplicate),
                           std::uint32_t(p.marked), std::uint32_t(p.pinned)});
    addBits(out, s.forces[i]);
    for (int j = 1; j <= s.particleCount; ++j)
      out.push_back(std::uint32_t(s.bonds[i][j]));
  }
  out.push_back(std::uint32_t(s.triangleCount));
  for (int t = 1; t <= s.triangleCount; ++t)
    out.insert(out.end(), {std::uint32_t(s.triangles[t].a),
                           std::uint32_t(s.triangles[t].b),
                           std::uint32_t(s.triangles[t].c)});
  out.insert(out.end(),
             {std::uint32_t(s.shakeRequested), std::uint32_t(s.attractionMode),
              std::uint32_t(s.stepCount), std::uint32_t(s.stepCount >> 32),
              std::uint32_t(s.paused), std::uint32_t(s.shellSize.h),
              std::uint32_t(s.shellSize.k)});
  for (const physik::Parameter &p : physik::parameters()) {
    const auto v = std::bit_cast<std::uint64_t>(p.get(s.laws));
    out.insert(out.end(), {std::uint32_t(v), std::uint32_t(v >> 32)});
  }
  out.insert(out.end(),
             {std::uint32_t(s.pull.active), std::uint32_t(s.pull.particle)});
  addBits(out, s.pull.anchor);
  addBits(out, s.pull.start);
  std::ostringstream random;
  random << s.ownRandomSource().engine();
  for (char c : random.str())
    out.push_back(std::uint32_t(c));
  return out;
}

inline bool sameRecord(const physik::Particle &a, const physik::Particle &b) {
  std::vector<std::uint32_t> x, y;
  addBits(x, a.position);
  addBits(x, a.velocity);
  addBits(y, b.position);
  addBits(y, b.velocity);
  return x == y && a.kind == b.kind && a.marked == b.marked;
}

} // namespace testsupport
