// Long runs of the core alone: the start-up assembly running in each
// attraction mode with a kick every 1000 steps. Every value stays finite
// and the run never stops itself.
//
//   SPRINGSHELL_SOAK_STEPS  running steps per mode (default below)
#include "invariants.h"

#include "simulation/builder.h"
#include "simulation/time_step.h"
#include "tests/support/recording_messages.h"
#include "tests/support/start_up_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr long defaultSteps = 50000;
constexpr long kickInterval = 1000;

long soakSteps() {
  const char *text = std::getenv("SPRINGSHELL_SOAK_STEPS");
  if (text == nullptr || *text == '\0')
    return defaultSteps;
  return std::strtol(text, nullptr, 10);
}

class SoakTest : public testing::TestWithParam<int> {};

TEST_P(SoakTest, EveryValueStaysFiniteThroughTheWholeRun) {
  const long steps = soakSteps();
  testsupport::RecordingMessages messages;
  auto state = testsupport::startUpState(
      {.mode = static_cast<physik::AttractionMode>(GetParam()),
       .messages = &messages});
  ASSERT_EQ(state->particleCount, 92);
  ASSERT_TRUE(messages.shown.empty());

  // In mode 1 only marked shell particles attract: mark the shell
  // neighbours of a few face centres, as right presses on them would.
  if (GetParam() == 1)
    for (int centre = 61; centre <= 92; centre += 4)
      for (int i = 1; i <= state->particleCount; ++i)
        if (state->bonds[i][centre] == 1)
          state->particles[i].marked = true;

  for (long step = 1; step <= steps; ++step) {
    if (step % kickInterval == 0)
      physik::requestShake(*state);
    physik::stepSimulation(*state);
    const std::string broken = stress::checkSimulation(*state);
    ASSERT_TRUE(broken.empty()) << "step " << step << ": " << broken;
    ASSERT_EQ(state->paused, false)
        << "step " << step << ": " << messages.shown.front();
  }
  EXPECT_EQ(state->stepCount, steps);
  EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(AttractionModes, SoakTest, testing::Values(0, 1, 2),
                         [](const auto &test) {
                           return "Mode" + std::to_string(test.param);
                         });

} // namespace
