// Two runs from start-up with the same seed take the same path, bit for bit;
// and that path is the one pinned here: a change of rounding, of the order
// of an expression or of the compiler's floating-point flags changes the
// hash of the whole state after a few thousand steps.
#include "simulation/builder.h"
#include "simulation/shell_generator.h"
#include "simulation/time_step.h"
#include "step_fixture.h"
#include "tests/support/printers.h"
#include "tests/support/shell_sizes.h"
#include "tests/support/state_hash.h"

#include <gtest/gtest.h>

#include <string>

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

// The same for shells of other sizes: their rows of the pair loop reach
// past the start-up assembly's, and in the collapse of the mode where all
// shell pairs attract most of a row's pairs are near.
struct ShellGoldenCase {
  physik::ShellSize size;
  physik::AttractionMode mode;
  // testsupport::stateHash after 1500 steps with a kick every 500.
  std::uint64_t after1500Steps;
};

void PrintTo(const ShellGoldenCase &c, std::ostream *out) {
  *out << testsupport::shellSizeName(c.size) << " ";
  physik::PrintTo(c.mode, out);
}

class ShellGoldenHashTest : public ::testing::TestWithParam<ShellGoldenCase> {};

TEST_P(ShellGoldenHashTest, TheWholeStateAfter1500StepsIsThePinnedOne) {
  const ShellGoldenCase c = GetParam();
  auto state = makeState();
  state->random->seed(physik::startUpSeed);
  Vektor::initUnitFrame(state->unitFrame);
  physik::buildShell(*state, c.size);
  state->paused = false;
  state->attractionMode = c.mode;
  for (int i = 1; i <= 20 * physik::triangulationNumber(c.size); i += 3)
    state->particles[i].marked = true;
  run(*state, 1500);
  ASSERT_EQ(state->stepCount, 1500);
  EXPECT_EQ(testsupport::stateHash(*state), c.after1500Steps)
      << std::hex << testsupport::stateHash(*state);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ShellGoldenHashTest,
    ::testing::Values(
        ShellGoldenCase{
            {3, 0}, physik::AttractionMode::allPairs, 0x93bd059dab672890u},
        ShellGoldenCase{
            {2, 1}, physik::AttractionMode::markedPairs, 0xe0e02cc33d1207c0u},
        ShellGoldenCase{
            {5, 1}, physik::AttractionMode::none, 0x71614bcfccc375fbu},
        ShellGoldenCase{
            {5, 1}, physik::AttractionMode::allPairs, 0x2717811580982db1u}),
    [](const testing::TestParamInfo<ShellGoldenCase> &param) {
      std::string name = testsupport::shellSizeName(param.param.size);
      name += "_Mode";
      name += std::to_string(int(param.param.mode));
      return name;
    });

} // namespace
