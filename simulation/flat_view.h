#pragma once

#include "simulation/state.h"

namespace physik {

// The flat oblique projection of the assembly: counters, springs, particle
// circles, histogram strip with scale, and the wrap box's two faces.
void drawFlatView(SimulationState &state, Picture &picture);

// The three axis arrows of the flat projection frame.
void drawAxisGauge(const SimulationState &state, Picture &picture);

} // namespace physik
