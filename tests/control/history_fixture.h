// The start-up assembly, a run of it with the history recording, and the
// state as a list of bits to compare whole.
#pragma once

#include "control/run_history.h"
#include "simulation/builder.h"
#include "simulation/random_source.h"
#include "simulation/removal.h"
#include "simulation/time_step.h"
#include "tests/support/start_up_state.h"
#include "tests/support/state_bits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace controltest {

using physik::SimulationState;
using testsupport::sameRecord;
using testsupport::stateBits;

// Paused, as the build leaves it.
inline std::unique_ptr<SimulationState> startUp() {
  return testsupport::startUpState({.running = false});
}

class HistoryTest : public testing::Test {
protected:
  void SetUp() override {
    state = startUp();
    history.reserve(state->particleCount);
  }

  // Running steps with the history recording, as the window's tick takes
  // them; `kickEvery` > 0 requests a kick (an action) before every such step.
  void run(int steps, int kickEvery = 0) {
    state->paused = false;
    for (int k = 1; k <= steps; ++k) {
      if (kickEvery > 0 && k % kickEvery == 0) {
        history.recordAction(*state, window, false);
        physik::requestShake(*state);
      }
      history.recordStep(*state);
      physik::stepSimulation(*state);
    }
    state->paused = true;
  }

  void removeParticle(int index) {
    history.recordAction(*state, window);
    physik::removeParticle(*state, index);
  }

  void toggleAttraction() {
    history.recordAction(*state, window, false);
    const int mode = (static_cast<int>(state->attractionMode) + 1) % 3;
    state->attractionMode = static_cast<physik::AttractionMode>(mode);
    window.attractionCaption = mode;
  }

  std::unique_ptr<SimulationState> state;
  control::WindowNumbers window;
  control::RunHistory history;
};

} // namespace controltest
