#pragma once

#include "simulation/state.h"

namespace physik {

// One step of simulated time, then the redraw of the chosen view. While
// paused only the 3-D view is redrawn (when it is shown).
void stepSimulation(State &state);

// Offset from a's position to b's, with x and y wrapped by one period of 500.
Vektor::Vector3 wrappedDelta(const Particle &a, const Particle &b);

// The "Tilt" action: one random kick at the next running step.
void requestShake(State &state);

float minOf(float a, float b);

} // namespace physik
