// The step works in the state's fixed tables only: counted over a thousand
// running steps, with kicks, it asks the heap for nothing.
#include "simulation/builder.h"
#include "simulation/time_step.h"
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testsupport::allocationsDuring;

TEST(AllocationTest, TheCounterSeesAnAllocation) {
  const long seen = allocationsDuring([] {
    std::vector<int> numbers(10);
    numbers[3] = 1;
    ASSERT_EQ(numbers[3], 1);
  });
  EXPECT_GT(seen, 0);
}

TEST(AllocationTest, AThousandRunningStepsAllocateNothing) {
  auto state = std::make_unique<physik::SimulationState>();
  Vektor::initUnitFrame(state->unitFrame);
  physik::initSimulation(*state);
  state->paused = false;
  state->attractionMode = physik::AttractionMode::allPairs;
  const long seen = allocationsDuring([&] {
    for (int k = 1; k <= 1000; ++k) {
      if (k % 100 == 0)
        physik::requestShake(*state);
      physik::stepSimulation(*state);
    }
  });
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(state->stepCount, 1000);
}

} // namespace
