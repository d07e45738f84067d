// The pulling spring: a user holds one particle by a spring of rest length
// 0 to a point in space (the anchor), which pulls it with a force
// proportional to its distance from the anchor. The anchor is a point, not
// a particle: the offset to it is plain, not wrapped.
#pragma once

#include "vector/vector3.h"

#include <cstdint>

namespace physik {

struct SimulationState;

struct Pull {
  bool active = false;
  // The pulled particle, 1 to the particle count while active.
  std::int32_t particle = 0;
  // The point the spring pulls the particle toward.
  Vektor::Vector3 anchor;
  // Where the particle was when the pull began.
  Vektor::Vector3 start;
  friend bool operator==(const Pull &, const Pull &) = default;
};

// stiffness (anchor - position), each component in double, rounded once.
inline Vektor::Vector3 pullSpringForce(double stiffness,
                                       const Vektor::Vector3 &position,
                                       const Vektor::Vector3 &anchor) {
  return {static_cast<float>(stiffness * (double(anchor.x) - position.x)),
          static_cast<float>(stiffness * (double(anchor.y) - position.y)),
          static_cast<float>(stiffness * (double(anchor.z) - position.z))};
}

// Whether the state's pull holds a live particle.
bool pulling(const SimulationState &state);

// The force the pull adds to its particle in a step from the state now,
// with the stiffness of the state's laws; zero when there is no pull.
Vektor::Vector3 pullForce(const SimulationState &state);

// The pulled particle's offset from where the pull began; zero when there
// is no pull.
Vektor::Vector3 pullDisplacement(const SimulationState &state);

} // namespace physik
