// The step works in the state's fixed tables only: counted over a thousand
// running steps, with kicks, it asks the heap for nothing.
#include "simulation/builder.h"
#include "simulation/time_step.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/start_up_state.h"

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
  auto state =
      testsupport::startUpState({.mode = physik::AttractionMode::allPairs});
  const long seen =
      allocationsDuring([&] { testsupport::stepWithKicks(*state, 1000, 100); });
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(state->stepCount, 1000);
}

} // namespace
