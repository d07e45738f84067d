#pragma once

#include "simulation/state.h"

namespace physik {

// The bins of the flat view's histogram strip.
inline constexpr std::int32_t startUpHistogramBins = 200;

// Builds the start-up assembly (60 shell particles, 32 face centres, 270
// springs, 240 triangles) and leaves it paused. It draws nothing: the
// window shows the assembly once it is built.
void initSimulation(SimulationState &state);

// Bonds every pair of live particles whose distance d has lower < d < upper.
void bondByDistance(SimulationState &state, float lower, float upper);

// Lists every three live particles that are pairwise bonded as a triangle,
// in ascending order of (a, b, c), up to the table's size.
void listTriangles(SimulationState &state);

// Face centres, springs and triangles of the shell; called by
// initSimulation with exactly the 60 shell particles live.
void buildAssembly(SimulationState &state);

} // namespace physik
