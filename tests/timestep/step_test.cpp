// What one call of the step does to the state and what it reports:
// pausing, the kick, damping and integration, the histogram and the count.
#include "simulation/time_step.h"
#include "step_fixture.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace steptest;
using physik::faceCentreKind;
using physik::shellKind;

// Two springs under tension, moving, with some histogram bars to clear.
std::unique_ptr<SimulationState> movingPair() {
  auto state = makeState();
  addParticle(*state, {0, 0, 0}, shellKind, {1, 0.5f, 0});
  addParticle(*state, {55, 0, 0}, faceCentreKind, {0, -1, 2});
  bond(*state, 1, 2);
  // The whole array is filled, well past the 200 bins in use, so bars the step cleared can be told
  // from bars it must not touch.
  state->histogramBins = 200;
  state->histogram.fill(7);
  return state;
}

struct OutcomeCase {
  const char *name;
  bool paused;
  physik::StepOutcome outcome;
  bool steps;
};

void PrintTo(const OutcomeCase &c, std::ostream *out) { *out << c.name; }

class OutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

// The step draws nothing (it has nothing to draw with): what it did is all
// it tells, and the window draws from that.
TEST_P(OutcomeTest, TellsWhatItDidAndStepsOnlyWhenRunning) {
  const OutcomeCase c = GetParam();
  auto state = movingPair();
  state->paused = c.paused;
  const physik::Particle before = state->particles[1];

  EXPECT_EQ(physik::stepSimulation(*state), c.outcome);

  EXPECT_EQ(state->stepCount, c.steps ? 1 : 0);
  EXPECT_EQ(state->particles[1].position == before.position, !c.steps);
  EXPECT_EQ(state->histogram[0], c.steps ? 0 : 7);
}

INSTANTIATE_TEST_SUITE_P(
    RunFlag, OutcomeTest,
    ::testing::Values(
        OutcomeCase{"Paused", true, physik::StepOutcome::paused, false},
        OutcomeCase{"Running", false, physik::StepOutcome::stepped, true}),
    [](const auto &test) { return std::string(test.param.name); });

// A running step would have plenty to do here: a kick is pending, attraction is on, and the buffer
// holds a force that clearing would wipe out. The request must also survive the paused calls.
TEST(PausedStepTest, ChangesNoBitOfTheState) {
  auto state = movingPair();
  state->paused = true;
  state->attractionMode = physik::AttractionMode::allPairs;
  physik::requestShake(*state);
  state->forces[1] = {3, 4, 5};
  ScriptedUniform random({0.25f});
  state->random = &random;
  const auto particles = state->particles;
  const auto forces = state->forces;

  for (int k = 0; k < 3; ++k)
    physik::stepSimulation(*state);

  for (int i = 1; i <= state->particleCount; ++i) {
    EXPECT_TRUE(sameBits(particles[i], state->particles[i])) << i;
    EXPECT_TRUE(sameBits(forces[i], state->forces[i])) << i;
  }
  EXPECT_EQ(state->stepCount, 0);
  EXPECT_EQ(state->shakeRequested, true);
  EXPECT_EQ(random.draws, 0u);
}

TEST(KickTest, WaitsForTheNextRunningStepAndIsAppliedOnce) {
  auto state = makeState();
  // Face centres far apart: no pair forces, no damping.
  for (int k = 0; k < 3; ++k)
    addParticle(*state, {100.0f * static_cast<float>(k), 0, 0}, faceCentreKind);
  // Three values go to each particle, nine in all. The tenth is left over, so the count of 9 comes
  // from the step's need and not from the script running out.
  const std::vector<float> draws{0,      0.25f,   0.5f,    0.75f,     0.125f,
                                 0.875f, 0.9375f, 0.0625f, 0.999999f, 0.3f};
  ScriptedUniform random(draws);
  state->random = &random;

  state->paused = true;
  physik::requestShake(*state);
  physik::stepSimulation(*state);
  EXPECT_EQ(random.draws, 0u);
  EXPECT_EQ(state->shakeRequested, true);

  // A second request before the step still gives one kick.
  physik::requestShake(*state);
  state->paused = false;
  physik::stepSimulation(*state);
  EXPECT_EQ(random.draws, 9u);
  EXPECT_EQ(state->shakeRequested, false);
  for (int i = 1; i <= 3; ++i) {
    // Particle i, counted from 1, takes its x, y and z from draws 3 * (i - 1) onwards, each mapped
    // by 2u - 1. Particle 2 gets 0.75, 0.125, 0.875, hence the force (0.5, -0.75, 0.75), and
    // starting at rest its velocity becomes 0.4 times that.
    const std::size_t k = 3 * (i - 1);
    const Vector3 expected{static_cast<float>(2.0 * draws[k] - 1),
                           static_cast<float>(2.0 * draws[k + 1] - 1),
                           static_cast<float>(2.0 * draws[k + 2] - 1)};
    EXPECT_EQ(state->forces[i], expected) << i;
    EXPECT_EQ(state->particles[i].velocity, Vektor::scaleVector(expected, 0.4f))
        << i;
  }
  // The draw 0.999999 gives 0.999998, which must stay below 1 after rounding to float.
  EXPECT_LT(state->forces[3].z, 1.0f);

  const Vector3 velocity = state->particles[1].velocity;
  // With the request used up, this step clears the forces and draws nothing. The velocity stays
  // because face centres are not damped.
  physik::stepSimulation(*state);
  EXPECT_EQ(random.draws, 9u);
  EXPECT_EQ(state->forces[1], (Vector3{0, 0, 0}));
  EXPECT_EQ(state->particles[1].velocity, velocity);
}

struct DampingCase {
  physik::ParticleKind kind;
  bool damped;
};

void PrintTo(const DampingCase &c, std::ostream *out) {
  physik::PrintTo(c.kind, out);
}

class DampingTest : public ::testing::TestWithParam<DampingCase> {};

// A lone particle feels no pair force, so damping alone can change its velocity. A shell's x speed
// goes from 1 to 0.85 and its position from 255 to 255.85.
TEST_P(DampingTest, OnlyShellParticlesLoseVelocity) {
  const DampingCase c = GetParam();
  auto state = makeState();
  const Vector3 start{255, -3, 7};
  const Vector3 velocity{1, -2, 0.3f};
  addParticle(*state, start, c.kind, velocity);

  physik::stepSimulation(*state);

  const Vector3 expected = c.damped
                               ? Vector3{static_cast<float>(velocity.x * 0.85),
                                         static_cast<float>(velocity.y * 0.85),
                                         static_cast<float>(velocity.z * 0.85)}
                               : velocity;
  EXPECT_EQ(state->particles[1].velocity, expected);
  EXPECT_EQ(state->particles[1].position, Vektor::addVectors(start, expected));
}

// The kind none and the value 3 show that damping depends on being a shell, not on being anything
// but a face centre.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DampingTest,
    ::testing::Values(DampingCase{shellKind, true},
                      DampingCase{faceCentreKind, false},
                      DampingCase{physik::ParticleKind::none, false},
                      DampingCase{static_cast<physik::ParticleKind>(3),
                                  false}));

// The new velocity is 0.85 * v + 0.4 * force. Particle 2 feels (-10 + 0.3) * 0.2 = -1.94 along z,
// so its speed goes from -1 to -0.85 - 0.776 = -1.626 and it ends at 53.374. Damping after adding
// the force would give about -1.51 instead.
TEST(IntegrationTest, DampsBeforeAddingTheForceThenMovesByTheNewVelocity) {
  auto state = makeState();
  addParticle(*state, {0, 0, 0}, shellKind, {0, 1, 0});
  addParticle(*state, {0, 0, 55}, shellKind, {0, 0, -1});
  bond(*state, 1, 2);

  physik::stepSimulation(*state);

  for (int i = 1; i <= 2; ++i) {
    const Vector3 start = i == 1 ? Vector3{0, 0, 0} : Vector3{0, 0, 55};
    const Vector3 v0 = i == 1 ? Vector3{0, 1, 0} : Vector3{0, 0, -1};
    const Vector3 damped{0, static_cast<float>(v0.y * 0.85),
                         static_cast<float>(v0.z * 0.85)};
    const Vector3 v =
        Vektor::addVectors(damped, Vektor::scaleVector(state->forces[i], 0.4f));
    EXPECT_EQ(state->particles[i].velocity, v) << i;
    EXPECT_EQ(state->particles[i].position, Vektor::addVectors(start, v)) << i;
  }
  // With no force, the order of damping and adding could not be told apart.
  EXPECT_NE(state->forces[1].z, 0);
}

// The wrap applies to offsets between particles, not to positions. An undamped face centre keeps
// its speed: 255 + 5 = 260, and 100 more steps of 5 reach 760.
TEST(IntegrationTest, PositionsAreNeverFoldedBack) {
  auto state = makeState();
  addParticle(*state, {255, -255, 0}, faceCentreKind, {5, -5, 0});
  physik::stepSimulation(*state);
  EXPECT_EQ(state->particles[1].position, (Vector3{260, -260, 0}));
  for (int k = 0; k < 100; ++k)
    physik::stepSimulation(*state);
  EXPECT_EQ(state->particles[1].position, (Vector3{760, -760, 0}));
}

// The range is inclusive: with 200 bins in use, indices 0 to 200 are cleared and 201 is the first
// one kept.
TEST(HistogramTest, RunningStepClearsTheBinsInUseOnly) {
  auto state = movingPair();
  state->histogramBins = 200;
  physik::stepSimulation(*state);
  for (int k = 0; k <= 200; ++k)
    ASSERT_EQ(state->histogram[k], 0) << k;
  EXPECT_EQ(state->histogram[201], 7);
  EXPECT_EQ(state->histogram[9999], 7);
}

// Two steps from 2147483647 reach 2147483649, which needs the 64-bit count; the paused call adds
// nothing.
TEST(StepCountTest, CountsRunningStepsPastTheLargest32BitValue) {
  auto state = movingPair();
  const std::int64_t largest = std::numeric_limits<std::int32_t>::max();
  state->stepCount = largest;
  physik::stepSimulation(*state);
  physik::stepSimulation(*state);
  EXPECT_EQ(state->stepCount, largest + 2);
  state->paused = true;
  physik::stepSimulation(*state);
  EXPECT_EQ(state->stepCount, largest + 2);
}

TEST(StepTest, ForcesOfParticlesAboveTheLiveRangeAreLeftAlone) {
  auto state = movingPair();
  // movingPair fills slots 1 and 2, so slot 3 lies above particleCount: its force must not be
  // cleared nor its position moved.
  state->forces[3] = {9, 9, 9};
  state->particles[3].position = {1, 1, 1};
  physik::stepSimulation(*state);
  EXPECT_EQ(state->forces[3], (Vector3{9, 9, 9}));
  EXPECT_EQ(state->particles[3].position, (Vector3{1, 1, 1}));
}

} // namespace
