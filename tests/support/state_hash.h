// One number for the whole simulation state: a 64-bit FNV-1a hash of the
// bits of every stored value (every particle slot's position, velocity,
// kind and flags, every force, the whole bond matrix, the triangles, the
// counters and run flags, the histogram in use and the random generator's
// state). Two states with the same hash took the same path bit for bit.
#pragma once

#include "simulation/state.h"

#include <cstdint>

namespace testsupport {

std::uint64_t stateHash(const physik::SimulationState &state);

} // namespace testsupport
