#pragma once

#include "simulation/state.h"

#include <string_view>

namespace physik {

// Shown when a step would give a particle a position or a velocity that is
// not a finite number; the step is then not taken and the run is paused.
inline constexpr std::string_view nonFiniteStopMessage =
    "The simulation has been paused: the next step would have given a "
    "particle a position or a velocity that is not a finite number.";

// One step of simulated time, then the redraw of the chosen view. While
// paused only the 3-D view is redrawn (when it is shown). A step that would
// leave a position or a velocity that is not finite moves nothing, pauses
// the run and shows nonFiniteStopMessage.
void stepSimulation(SimulationState &state);

// Offset from a's position to b's, with x and y wrapped by one period of 500.
Vektor::Vector3 wrappedDelta(const Particle &a, const Particle &b);

// The "Tilt" action: one random kick at the next running step.
void requestShake(SimulationState &state);

float minOf(float a, float b);

} // namespace physik
