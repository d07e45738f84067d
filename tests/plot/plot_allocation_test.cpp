// The plot costs the tick no heap request: closed it does nothing, and
// shown it adds one sample to its fixed ring. Only its own timer's redraw,
// outside the tick, asks for memory.
#include "simulation/builder.h"
#include "simulation/time_step.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/recording_messages.h"
#include "tests/support/start_up_state.h"
#include "window/energy_plot_window.h"
#include "window/message_box.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::allocationsDuring;

TEST(PlotAllocationTest, FollowingTheRunAllocatesNothingOpenOrClosed) {
  auto state = testsupport::startUpState();
  testsupport::RecordingMessages messages;
  QWidget owner;
  EnergyPlotWindow plot(&owner, messages);
  const auto run = [&] {
    for (int k = 0; k < 100; ++k) {
      physik::stepSimulation(*state);
      plot.follow(*state);
    }
  };
  EXPECT_EQ(allocationsDuring(run), 0);
  EXPECT_TRUE(plot.recorded().empty());

  plot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
  EXPECT_EQ(allocationsDuring(run), 0);
  EXPECT_EQ(plot.recorded().size(), 100);
}

} // namespace
