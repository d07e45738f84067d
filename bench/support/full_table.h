// States the benchmarks share: the start-up assembly and the full table of
// 1000 particles (tests/support/full_table.h), and the shells of other sizes.
#pragma once

#include "simulation/builder.h"
#include "simulation/shell_generator.h"
#include "tests/support/full_table.h"

#include <memory>

namespace benchsupport {

using testsupport::fullTable;

// The start-up assembly, paused as built.
inline std::unique_ptr<physik::SimulationState> startUpAssembly() {
  return testsupport::startUpState({.running = false});
}

// The icosahedral shell of size (h, k), as built.
inline std::unique_ptr<physik::SimulationState> shellAssembly(int h, int k) {
  auto state = std::make_unique<physik::SimulationState>();
  Vektor::initUnitFrame(state->unitFrame);
  physik::buildShell(*state, {h, k});
  return state;
}

} // namespace benchsupport
