#pragma once

#include "simulation/force_laws.h"
#include "simulation/state.h"

#include <string_view>

namespace physik {

// Shown when a step would give a particle a position or a velocity that is
// not a finite number (StepOutcome::stoppedNonFinite).
inline constexpr std::string_view nonFiniteStopMessage =
    "The simulation has been paused: the next step would have given a "
    "particle a position or a velocity that is not a finite number.";

// What one call of stepSimulation did.
enum class StepOutcome {
  // A running step: counted, forces formed, particles moved.
  stepped,
  // Paused: nothing changed.
  paused,
  // The step would have left a position or a velocity that is not finite:
  // nothing moved and the run is now paused. Whoever runs the steps tells
  // the user with nonFiniteStopMessage.
  stoppedNonFinite,
};

// One step of simulated time. It draws nothing: the caller chooses what to
// draw from the outcome.
StepOutcome stepSimulation(SimulationState &state);

// Offset from a's position to b's, with x and y wrapped by the state's
// period.
Vektor::Vector3 wrappedDelta(const SimulationState &state, const Particle &a,
                             const Particle &b);

// The "Tilt" action: one random kick at the next running step.
void requestShake(SimulationState &state);

} // namespace physik
