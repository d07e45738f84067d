// The real-time clock with a clock the test moves: no real waiting.
#include "control/run_clock.h"
#include "tests/support/manual_time.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using control::RunClock;
using testsupport::ManualTime;

class RunClockTest : public testing::Test {
protected:
  // One tick after `gapMs` of wall time, each step taking `stepMs`.
  int tickAfter(double gapMs, double stepMs = 0) {
    time.advanceMs(gapMs);
    return control::takeDueSteps(clock, [&] {
      time.advanceMs(stepMs);
      return true;
    });
  }
  std::vector<int> ticks(const std::vector<double> &gapsMs) {
    std::vector<int> steps;
    for (double gap : gapsMs)
      steps.push_back(tickAfter(gap));
    return steps;
  }

  ManualTime time;
  RunClock clock{time};
};

TEST_F(RunClockTest, TicksOnTimeTakeExactlyOneStepEach) {
  for (int k = 0; k < 1000; ++k)
    ASSERT_EQ(tickAfter(10), 1) << k;
  // The timer's jitter does not add steps.
  for (int k = 0; k < 1000; ++k)
    ASSERT_EQ(tickAfter(k % 2 == 0 ? 9 : 11), 1) << k;
  for (int k = 0; k < 1000; ++k)
    ASSERT_EQ(tickAfter(k % 2 == 0 ? 12 : 8), 1) << k;
}

TEST_F(RunClockTest, AtFullSpeedAnEarlyTickStillTakesOneStep) {
  EXPECT_EQ(ticks({2, 2, 0, 5, 10}), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST_F(RunClockTest, ALateTickTakesTheStepsThatAreDue) {
  EXPECT_EQ(tickAfter(10), 1);
  EXPECT_EQ(tickAfter(30), 3);
  EXPECT_EQ(tickAfter(10), 1);
  // 99 ms late: nine steps due, still within the debt that is caught up.
  EXPECT_EQ(tickAfter(109), 10);
  EXPECT_EQ(tickAfter(10), 1);
}

TEST_F(RunClockTest, ExtraStepsStopAtHalfATickOfWorkAndTheRestFollows) {
  // 60 ms late with steps of 2 ms: after the first step, extras start at 0,
  // 2 and 4 ms of catch-up work; the fourth would start at 6 ms.
  time.advanceMs(70);
  const int first = control::takeDueSteps(clock, [&] {
    time.advanceMs(2);
    return true;
  });
  EXPECT_EQ(first, 4);
  // The remaining debt (3 steps) comes with the next ticks.
  EXPECT_EQ(tickAfter(10), 4);
  EXPECT_EQ(tickAfter(10), 1);
}

TEST_F(RunClockTest, ALongStallStartsCountingAgainInsteadOfCatchingUp) {
  EXPECT_EQ(tickAfter(10), 1);
  EXPECT_EQ(tickAfter(111), 1);
  EXPECT_EQ(tickAfter(10), 1);
  EXPECT_EQ(tickAfter(5000), 1);
  EXPECT_EQ(tickAfter(10), 1);
}

TEST_F(RunClockTest, AStoppedRunStopsTheTicksSteps) {
  time.advanceMs(50);
  int calls = 0;
  EXPECT_EQ(control::takeDueSteps(clock, [&] { return ++calls < 2; }), 2);
}

TEST_F(RunClockTest, RestartingForgetsTheDebt) {
  EXPECT_EQ(tickAfter(10), 1);
  // Paused, a modal box or a held button: time passes without ticks.
  time.advanceMs(80);
  clock.restart();
  EXPECT_EQ(tickAfter(10), 1);
  time.advanceMs(60);
  clock.restart();
  EXPECT_EQ(tickAfter(3), 1);
}

struct SpeedCase {
  int slowerPresses;
  int percent;
};

void PrintTo(const SpeedCase &c, std::ostream *out) {
  *out << c.slowerPresses << " slower presses, " << c.percent << " %";
}

class RunClockSpeedTest : public RunClockTest,
                          public testing::WithParamInterface<SpeedCase> {};

TEST_P(RunClockSpeedTest, EachSpeedGivesItsShareOfStepsOverManyTicks) {
  for (int k = 0; k < GetParam().slowerPresses; ++k)
    clock.slower();
  ASSERT_EQ(clock.speedPercent(), GetParam().percent);
  int steps = 0;
  int most = 0;
  for (int k = 0; k < 1000; ++k) {
    const int taken = tickAfter(10);
    steps += taken;
    most = std::max(most, taken);
  }
  // 1000 ticks are 10 s of wall time; at 100 % that is 1000 steps.
  EXPECT_EQ(steps, 10 * GetParam().percent);
  EXPECT_EQ(most, 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RunClockSpeedTest,
                         testing::Values(SpeedCase{0, 100}, SpeedCase{1, 50},
                                         SpeedCase{2, 20}, SpeedCase{3, 10},
                                         SpeedCase{4, 5}, SpeedCase{5, 2},
                                         SpeedCase{6, 1}),
                         [](const testing::TestParamInfo<SpeedCase> &speed) {
                           return "Percent" +
                                  std::to_string(speed.param.percent);
                         });

TEST_F(RunClockTest, SpeedsGoByTheTableAndStopAtItsEnds) {
  std::vector<int> seen;
  for (int k = 0; k < 8; ++k) {
    seen.push_back(clock.speedPercent());
    clock.slower();
  }
  EXPECT_EQ(seen, (std::vector<int>{100, 50, 20, 10, 5, 2, 1, 1}));
  seen.clear();
  for (int k = 0; k < 8; ++k) {
    clock.faster();
    seen.push_back(clock.speedPercent());
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 5, 10, 20, 50, 100, 100, 100}));
}

TEST_F(RunClockTest, BelowFullSpeedALateTickCatchesUpItsShare) {
  clock.slower(); // 50 %
  EXPECT_EQ(tickAfter(10), 0);
  EXPECT_EQ(tickAfter(10), 1);
  // 60 ms at half speed are three steps.
  EXPECT_EQ(tickAfter(60), 3);
  // 150 ms at half speed: the step due now is taken, the rest given up.
  EXPECT_EQ(tickAfter(150), 1);
  EXPECT_EQ(tickAfter(10), 0);
  EXPECT_EQ(tickAfter(10), 1);
}

} // namespace
