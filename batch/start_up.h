// The run a program starts with when no state file is given: the start-up
// assembly, paused, with the start-up seed and the window's start-up views.
#pragma once

#include "files/view_settings.h"
#include "simulation/state.h"

#include <memory>

namespace batch {

struct Run {
  std::unique_ptr<physik::SimulationState> sim;
  files::ViewSettings view;
};

Run startUpRun();

} // namespace batch
