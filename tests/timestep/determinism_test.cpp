// Two runs from start-up with the same seed take the same path, bit for bit.
#include "simulation/builder.h"
#include "simulation/time_step.h"
#include "step_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace steptest;

void run(SimulationState &state, int steps) {
  for (int k = 1; k <= steps; ++k) {
    if (k % 500 == 0)
      physik::requestShake(state);
    physik::stepSimulation(state);
  }
}

class DeterminismTest
    : public ::testing::TestWithParam<physik::AttractionMode> {};

TEST_P(DeterminismTest, SameSeedSameBitsAfterTenThousandSteps) {
  auto first = runningStartUp(GetParam());
  auto second = runningStartUp(GetParam());
  const Vector3 start = first->particles[1].position;
  run(*first, 10000);
  run(*second, 10000);

  ASSERT_EQ(first->particleCount, 92);
  EXPECT_EQ(first->stepCount, 10000);
  EXPECT_FALSE(sameBits(first->particles[1].position, start));
  for (int i = 1; i <= first->particleCount; ++i) {
    ASSERT_TRUE(sameBits(first->particles[i], second->particles[i])) << i;
    ASSERT_TRUE(sameBits(first->forces[i], second->forces[i])) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(AttractionModes, DeterminismTest,
                         ::testing::Values(physik::AttractionMode::none,
                                           physik::AttractionMode::markedPairs,
                                           physik::AttractionMode::allPairs));

} // namespace
