/*
 * Derives the pull's force and offset from the state without changing it; both ask pulling first
 * and give the zero vector when it says no.
 */
#include "simulation/pull.h"

#include "simulation/state.h"

namespace physik {

bool pulling(const SimulationState &state) {
  const Pull &pull = state.pull;
  // Particles count from 1, so the count itself is a valid index and 0 is not.
  return pull.active && pull.particle > 0 &&
         pull.particle <= state.particleCount;
}

Vektor::Vector3 pullForce(const SimulationState &state) {
  if (!pulling(state))
    return Vektor::nullVector;
  return pullSpringForce(state.laws.pullStiffness,
                         state.particles[state.pull.particle].position,
                         state.pull.anchor);
}

Vektor::Vector3 pullDisplacement(const SimulationState &state) {
  if (!pulling(state))
    return Vektor::nullVector;
  return Vektor::vectorFromTo(state.pull.start,
                              state.particles[state.pull.particle].position);
}

} // namespace physik
