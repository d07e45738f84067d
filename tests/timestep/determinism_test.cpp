// Two runs from start-up with the same seed take the same path, bit for bit;
// and that path is the one pinned here: a change of rounding, of the order
// of an expression or of the compiler's floating-point flags changes the
// hash of the whole state after a few thousand steps.
#include "simulation/builder.h"
#include "simulation/time_step.h"
#include "step_fixture.h"
#include "tests/support/printers.h"
#include "tests/support/state_hash.h"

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

struct GoldenCase {
  physik::AttractionMode mode;
  // testsupport::stateHash at start-up (marks set) and after 3000 steps
  // with a kick every 500.
  std::uint64_t atStart;
  std::uint64_t after3000Steps;
};

void PrintTo(const GoldenCase &c, std::ostream *out) {
  physik::PrintTo(c.mode, out);
}

class GoldenHashTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenHashTest, TheWholeStateAfterThreeThousandStepsIsThePinnedOne) {
  const GoldenCase c = GetParam();
  auto state = runningStartUp(c.mode);
  EXPECT_EQ(testsupport::stateHash(*state), c.atStart);
  run(*state, 3000);
  ASSERT_EQ(state->stepCount, 3000);
  EXPECT_EQ(testsupport::stateHash(*state), c.after3000Steps)
      << std::hex << testsupport::stateHash(*state);
}

INSTANTIATE_TEST_SUITE_P(
    AttractionModes, GoldenHashTest,
    ::testing::Values(GoldenCase{physik::AttractionMode::none,
                                 0x00405bcd1b816114u, 0x599d16189da33649u},
                      GoldenCase{physik::AttractionMode::markedPairs,
                                 0xcebd79b40d72f66bu, 0xbd1478c92145e1b6u},
                      GoldenCase{physik::AttractionMode::allPairs,
                                 0xaf3ef3ee73cc9d8au, 0xafec1c0c1eaa4132u}));

} // namespace
