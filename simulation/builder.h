#pragma once

#include "simulation/state.h"

namespace physik {

// Builds the start-up assembly (60 shell particles, 32 face centres, 270
// springs, 240 triangles), leaves it paused and hands it to the 3-D view
// once. `view` becomes the flat view's picture.
void initSimulation(SimulationState &state, Picture *view);

// Bonds every pair of live particles whose distance d has lower < d < upper.
void bondByDistance(SimulationState &state, float lower, float upper);

// Face centres, springs and triangles of the shell; called by
// initSimulation with exactly the 60 shell particles live.
void buildAssembly(SimulationState &state);

} // namespace physik
