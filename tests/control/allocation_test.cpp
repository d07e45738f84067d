// With its room set aside, the history asks the heap for nothing while a run
// records its steps, kicks included, and steps back and forward.
#include "history_fixture.h"
#include "tests/support/allocation_counter.h"

namespace {

using testsupport::allocationsDuring;

TEST(HistoryAllocation, RecordingAndReplayingStepsAllocateNothing) {
  auto state = controltest::startUp();
  control::RunHistory history;
  history.reserve(state->particleCount);
  control::WindowNumbers window;
  state->paused = false;
  const long seen = allocationsDuring([&] {
    for (int k = 1; k <= 3000; ++k) {
      if (k % 100 == 0)
        physik::requestShake(*state);
      history.recordStep(*state);
      physik::stepSimulation(*state);
    }
    for (int k = 0; k < 500; ++k)
      history.stepBack(*state, window);
    for (int k = 0; k < 500; ++k)
      history.stepForward(*state, window);
  });
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(history.stepsBack(), 2000);
}

} // namespace
