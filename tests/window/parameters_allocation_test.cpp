// The parameters window costs the tick no heap request: following a run
// whose laws stay as they are compares them with the laws on show and does
// nothing more, closed or open.
#include "run/run.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/recording_messages.h"
#include "window/parameters_window.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::allocationsDuring;

TEST(ParametersAllocationTest, FollowingTheRunAllocatesNothingOpenOrClosed) {
  testsupport::RecordingMessages messages;
  run::Run run(messages);
  QWidget owner;
  ParametersWindow window(&owner, run);
  const auto ticks = [&] {
    for (int k = 0; k < 100; ++k) {
      run.step();
      window.follow();
    }
  };
  // The run's first steps set its history up.
  ticks();
  EXPECT_EQ(allocationsDuring(ticks), 0);

  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(allocationsDuring(ticks), 0);
  EXPECT_EQ(run.state().stepCount, 300);
}

} // namespace
