#pragma once

#include "simulation/state.h"

namespace physik {

// Takes particle `index` out and renumbers everything that refers to
// particles by number. 0, or any index outside 1..particleCount, removes
// nothing. Triangles that contain the removed particle are dropped.
void removeParticle(SimulationState &state, int index);

} // namespace physik
