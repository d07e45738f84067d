// Steps and frames per second over the last second.
#include "control/rate_meter.h"

#include <gtest/gtest.h>

namespace {

using control::RateMeter;

constexpr std::int64_t ms = 1'000'000;

TEST(RateMeter, CountsTheLastSecond) {
  RateMeter meter;
  std::int64_t now = 0;
  // Two seconds at 100 ticks per second: 3 steps and a frame per tick, then
  // one second of 1 step per tick with a frame every other tick.
  for (int k = 0; k < 200; ++k)
    meter.record(now += 10 * ms, 3, 1);
  EXPECT_DOUBLE_EQ(meter.stepsPerSecond(now), 300);
  EXPECT_DOUBLE_EQ(meter.realTimeFactor(now), 3);
  EXPECT_DOUBLE_EQ(meter.framesPerSecond(now), 100);
  for (int k = 0; k < 100; ++k)
    meter.record(now += 10 * ms, 1, k % 2);
  EXPECT_DOUBLE_EQ(meter.stepsPerSecond(now), 100);
  EXPECT_DOUBLE_EQ(meter.framesPerSecond(now), 50);
}

TEST(RateMeter, OverTheFirstSecondUsesTheTimeSinceTheFirstTick) {
  RateMeter meter;
  EXPECT_EQ(meter.stepsPerSecond(0), 0);
  std::int64_t now = 0;
  meter.record(now, 1, 1);
  EXPECT_EQ(meter.stepsPerSecond(now), 0);
  for (int k = 0; k < 50; ++k)
    meter.record(now += 10 * ms, 1, 1);
  EXPECT_DOUBLE_EQ(meter.stepsPerSecond(now), 100);
}

TEST(RateMeter, FallsToZeroWhenNoTicksCome) {
  RateMeter meter;
  std::int64_t now = 0;
  for (int k = 0; k < 300; ++k)
    meter.record(now += 10 * ms, 1, 1);
  EXPECT_DOUBLE_EQ(meter.stepsPerSecond(now + 500 * ms), 50);
  EXPECT_DOUBLE_EQ(meter.stepsPerSecond(now + 1500 * ms), 0);
}

TEST(RateMeter, MoreTicksThanItKeepsAreRatedOverTheTimeTheySpan) {
  RateMeter meter;
  std::int64_t now = 0;
  // 1000 ticks a second, more than the ring holds.
  for (int k = 0; k < 3000; ++k)
    meter.record(now += ms, 1, 0);
  EXPECT_NEAR(meter.stepsPerSecond(now), 1000, 1e-6);
}

} // namespace
