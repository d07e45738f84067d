// Shells of several sizes run 2000 steps in every attraction mode, kicked
// every 500 steps (marks on every third shell particle for the marked
// pairs' mode), and stay finite.
#include "simulation/shell_generator.h"
#include "simulation/time_step.h"
#include "tests/support/printers.h"
#include "tests/support/shell_sizes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>

namespace {

using physik::AttractionMode;
using physik::ShellSize;

bool isFinite(const Vektor::Vector3 &v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

using SizeAndMode = std::tuple<ShellSize, AttractionMode>;

class ShellRun : public testing::TestWithParam<SizeAndMode> {};

// Shell, mode and marks are set up before the first step; the run then has to report success at
// every step, not just end with finite numbers.
TEST_P(ShellRun, TwoThousandStepsStayFinite) {
  const auto [size, mode] = GetParam();
  auto state = std::make_unique<physik::SimulationState>();
  Vektor::initUnitFrame(state->unitFrame);
  physik::buildShell(*state, size);
  state->attractionMode = mode;
  // Visits 1, 4, 7 and so on; a face centre reached by the stride gets false, so only shell
  // particles carry marks.
  for (int i = 1; i <= state->particleCount; i += 3)
    state->particles[i].marked = state->particles[i].kind == physik::shellKind;
  // buildShell leaves the state paused.
  state->paused = false;
  for (int step = 0; step < 2000; ++step) {
    // Shakes fall before steps 0, 500, 1000 and 1500, which leaves 500 steps after the last one.
    if (step % 500 == 0)
      physik::requestShake(*state);
    // The assertion itself advances the simulation, so it must run exactly once per pass.
    ASSERT_EQ(physik::stepSimulation(*state), physik::StepOutcome::stepped)
        << "step " << step;
  }
  EXPECT_EQ(state->stepCount, 2000);
  for (int i = 1; i <= state->particleCount; ++i) {
    ASSERT_TRUE(isFinite(state->particles[i].position)) << i;
    ASSERT_TRUE(isFinite(state->particles[i].velocity)) << i;
  }
}

// Five sizes times three modes give 15 runs, from 32 particles for (1, 0) to 932 for (5, 1).
INSTANTIATE_TEST_SUITE_P(
    Sizes, ShellRun,
    testing::Combine(testing::Values(ShellSize{1, 0}, ShellSize{2, 0},
                                     ShellSize{2, 1}, ShellSize{3, 1},
                                     ShellSize{5, 1}),
                     testing::Values(AttractionMode::none,
                                     AttractionMode::markedPairs,
                                     AttractionMode::allPairs)),
    [](const testing::TestParamInfo<SizeAndMode> &param) {
      // The mode's number keeps the test names unique, which GoogleTest requires within a suite.
      std::string name = testsupport::shellSizeName(std::get<0>(param.param));
      name += "_Mode";
      name += std::to_string(int(std::get<1>(param.param)));
      return name;
    });

} // namespace
