// A step that meets a value that is not finite takes nothing further: the
// particles stay as the last good step left them, the step is not counted,
// the run is paused and the step says so in its outcome (the window tells
// the user; the step itself shows and draws nothing).
#include "simulation/builder.h"
#include "simulation/time_step.h"
#include "tests/support/recording_messages.h"
#include "tests/support/start_up_state.h"
#include "tests/support/state_bits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using physik::SimulationState;
using physik::StepOutcome;

constexpr float floatMax = std::numeric_limits<float>::max();
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

using testsupport::sameBits;

struct Injection {
  const char *name;
  // Spoils the running start-up assembly.
  std::function<void(SimulationState &)> spoil;
};

void PrintTo(const Injection &injection, std::ostream *out) {
  *out << injection.name;
}

class NonFiniteStepTest : public testing::TestWithParam<Injection> {
protected:
  void SetUp() override {
    state = testsupport::startUpState(
        {.mode = physik::AttractionMode::allPairs, .messages = &messages});
    // A few good steps first, so that there is a motion to keep.
    for (int k = 0; k < 5; ++k)
      ASSERT_EQ(physik::stepSimulation(*state), StepOutcome::stepped);
  }

  std::unique_ptr<SimulationState> state;
  testsupport::RecordingMessages messages;
};

TEST_P(NonFiniteStepTest, StopsBeforeMovingAnythingAndSaysWhy) {
  GetParam().spoil(*state);
  const int n = state->particleCount;
  std::vector<physik::Particle> before(state->particles.begin() + 1,
                                       state->particles.begin() + n + 1);
  const std::int64_t steps = state->stepCount;

  EXPECT_EQ(physik::stepSimulation(*state), StepOutcome::stoppedNonFinite);

  EXPECT_EQ(state->paused, true);
  EXPECT_TRUE(messages.shown.empty()) << "the window tells the user";
  EXPECT_EQ(state->stepCount, steps);
  for (int i = 1; i <= n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(sameBits(state->particles[i].position, before[i - 1].position));
    EXPECT_TRUE(sameBits(state->particles[i].velocity, before[i - 1].velocity));
    EXPECT_TRUE(sameBits(state->forces[i], Vektor::nullVector));
  }

  // Paused, the run stands still.
  EXPECT_EQ(physik::stepSimulation(*state), StepOutcome::paused);

  // Resumed as it is, the same step cannot be taken either.
  state->paused = false;
  EXPECT_EQ(physik::stepSimulation(*state), StepOutcome::stoppedNonFinite);
  EXPECT_EQ(state->paused, true);
  EXPECT_EQ(state->stepCount, steps);
}

// Values put in from outside, and values that the step's own arithmetic
// carries beyond the float range from finite ones.
INSTANTIATE_TEST_SUITE_P(
    Injections, NonFiniteStepTest,
    testing::Values(Injection{"VelocityNotANumber",
                              [](SimulationState &s) {
                                s.particles[7].velocity.y = notANumber;
                              }},
                    Injection{"PositionInfinite",
                              [](SimulationState &s) {
                                s.particles[70].position.z = -infinity;
                              }},
                    Injection{"IntegrationOverflows",
                              [](SimulationState &s) {
                                // Unbonded and far from every other particle in
                                // z: no force acts, the position alone leaves
                                // the range.
                                physik::Particle &p = s.particles[92];
                                p.position = {0, 0, floatMax};
                                p.velocity = {0, 0, floatMax};
                                for (int i = 1; i <= s.particleCount; ++i)
                                  s.bonds[i][92] = s.bonds[92][i] = false;
                              }},
                    Injection{"SpringOverflows",
                              [](SimulationState &s) {
                                // A bonded pair so far apart that its squared
                                // distance has no float.
                                s.particles[61].position.z = 1e30f;
                              }}),
    [](const auto &test) { return std::string(test.param.name); });

TEST(NonFiniteStep, LargeButFiniteValuesRunOn) {
  auto state = std::make_unique<SimulationState>();
  testsupport::RecordingMessages messages;
  state->messages = &messages;
  state->particleCount = 1;
  state->particles[1].kind = physik::faceCentreKind;
  state->particles[1].position = {0, 0, 1e38f};
  state->particles[1].velocity = {0, 0, 1e38f};
  EXPECT_EQ(physik::stepSimulation(*state), StepOutcome::stepped);
  EXPECT_EQ(state->paused, false);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(state->particles[1].position.z, 2 * 1e38f);
  EXPECT_EQ(state->stepCount, 1);
}

} // namespace
