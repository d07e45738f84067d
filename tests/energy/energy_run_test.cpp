// The energies of whole runs: the start-up assembly at rest and kicked, and
// the energies against a sum over every pair written out as their contract
// states it (nothing left out for being far), on states that wrap, overlap
// and spread far apart; single pairs across the wrap.
#include "simulation/builder.h"
#include "simulation/energy.h"
#include "simulation/force_laws.h"
#include "simulation/time_step.h"
#include "tests/energy/attraction_modes.h"
#include "tests/support/printers.h"
#include "tests/support/shell_copies.h"
#include "tests/support/state_hash.h"
#include "tests/timestep/step_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace steptest;

constexpr const physik::ForceLaws &laws = physik::standardLaws;

void run(SimulationState &state, int steps) {
  state.paused = false;
  for (int k = 0; k < steps; ++k)
    physik::stepSimulation(state);
}

// Every pair i < j, as the step sees it, with nothing skipped.
physik::Energies plainSum(const SimulationState &state) {
  double kinetic = 0, spring = 0, attraction = 0, repulsion = 0;
  const int n = state.particleCount;
  for (int i = 1; i <= n; ++i) {
    const physik::Particle &a = state.particles[i];
    kinetic += 0.5 * state.laws.mass *
               (double(a.velocity.x) * a.velocity.x +
                double(a.velocity.y) * a.velocity.y +
                double(a.velocity.z) * a.velocity.z);
    for (int j = i + 1; j <= n; ++j) {
      const physik::Particle &b = state.particles[j];
      const float r = Vektor::vectorLength(physik::wrappedDelta(state, a, b));
      if (r == 0)
        continue;
      if (state.bonds[i][j]) {
        spring += physik::springPotential(laws.spring, r);
      } else if (a.kind == physik::shellKind && b.kind == physik::shellKind) {
        repulsion += physik::repulsionPotential(laws.repulsion, r);
        const bool bothMarked = a.marked && b.marked;
        if (state.attractionMode == physik::AttractionMode::allPairs ||
            (state.attractionMode == physik::AttractionMode::markedPairs &&
             bothMarked))
          attraction += physik::attractionPotential(laws.attraction, r);
      }
    }
  }
  physik::Energies e;
  e.kinetic = float(kinetic);
  e.spring = float(spring);
  e.attraction = float(attraction);
  e.repulsion = float(repulsion);
  e.pair = float(attraction + repulsion);
  e.total = float(kinetic + spring + attraction + repulsion);
  return e;
}

void expectSameEnergies(const physik::Energies &fast,
                        const physik::Energies &plain) {
  // The contract's sum adds the kinetic energy particle by particle, the
  // energies add |v|^2 and multiply once.
  const auto near = [](float a, float b) {
    return std::fabs(a - b) <= 1e-5f * (1 + std::fabs(b));
  };
  EXPECT_TRUE(near(fast.kinetic, plain.kinetic))
      << fast.kinetic << " " << plain.kinetic;
  EXPECT_TRUE(near(fast.spring, plain.spring))
      << fast.spring << " " << plain.spring;
  EXPECT_TRUE(near(fast.attraction, plain.attraction))
      << fast.attraction << " " << plain.attraction;
  EXPECT_TRUE(near(fast.repulsion, plain.repulsion))
      << fast.repulsion << " " << plain.repulsion;
  EXPECT_TRUE(near(fast.total, plain.total))
      << fast.total << " " << plain.total;
}

TEST(StartUpEnergyTest, KineticStartsAtZeroAndAKickRaisesIt) {
  auto still = runningStartUp(physik::AttractionMode::none);
  auto kicked = runningStartUp(physik::AttractionMode::none);
  const physik::Energies atStart = physik::computeEnergies(*still);
  EXPECT_EQ(atStart.kinetic, 0);
  EXPECT_EQ(atStart.attraction, 0);
  EXPECT_GT(atStart.spring, 0) << "the springs start shorter than at rest";
  physik::requestShake(*kicked);
  run(*still, 1);
  run(*kicked, 1);
  const float stillKinetic = physik::computeEnergies(*still).kinetic;
  const float kickedKinetic = physik::computeEnergies(*kicked).kinetic;
  EXPECT_GT(kickedKinetic, stillKinetic);
  EXPECT_GT(kickedKinetic, 1.0f);
}

class EveryPairTest : public testing::TestWithParam<physik::AttractionMode> {};

int bondedShellPairs(const SimulationState &state) {
  int count = 0;
  for (int i = 1; i <= state.particleCount; ++i)
    for (int j = i + 1; j <= state.particleCount; ++j)
      count += state.bonds[i][j] &&
               state.particles[i].kind == physik::shellKind &&
               state.particles[j].kind == physik::shellKind;
  return count;
}

// Halfway, "Command1" bonds shell particles to each other as well: those
// pairs have their springs and no pair potential.
TEST_P(EveryPairTest, EqualsThePlainSumAlongAKickedRun) {
  auto state = runningStartUp(GetParam());
  for (int round = 0; round < 8; ++round) {
    if (round == 4) {
      physik::bondByDistance(*state, 10, 45);
      ASSERT_GT(bondedShellPairs(*state), 0);
    }
    physik::requestShake(*state);
    run(*state, 150);
    expectSameEnergies(physik::computeEnergies(*state), plainSum(*state));
  }
}

// Copies of the start-up shell overlapping across the wrapped square, some
// shifted by whole periods or far away, and pairs on top of each other.
std::unique_ptr<SimulationState>
overlappingCopies(physik::AttractionMode mode) {
  const auto shell = runningStartUp(mode);
  auto state = makeState();
  const Vector3 shifts[] = {{0, 0, 0},      {240, 0, 20},   {0, 245, -30},
                            {500, 500, 0},  {-760, 10, 5},  {30, -30, 1e6},
                            {1e7, 0, 0},    {255, -255, 0}, {20, 20, 20},
                            {-500, 0, -40}, {250, 250, 0}};
  for (const Vector3 &shift : shifts)
    testsupport::appendShiftedCopy(*state, *shell, shift);
  // A second particle on top of the first.
  state->particles[state->particleCount] = state->particles[1];
  state->attractionMode = mode;
  state->paused = false;
  return state;
}

TEST_P(EveryPairTest, EqualsThePlainSumOnAFullTable) {
  auto state = overlappingCopies(GetParam());
  expectSameEnergies(physik::computeEnergies(*state), plainSum(*state));
  physik::requestShake(*state);
  run(*state, 100);
  expectSameEnergies(physik::computeEnergies(*state), plainSum(*state));
}

// One pair of shell particles across the wrap, or far out: the energies and
// the plain sum are one term each and must be equal to the bit.
struct WrapCase {
  const char *name;
  Vector3 a, b;
  // Whether the step sees the pair within the reach of the attraction.
  bool inReach;
};

class OnePairTest : public testing::TestWithParam<physik::AttractionMode> {};

TEST_P(OnePairTest, AcrossTheWrapEqualsThePlainSum) {
  const WrapCase cases[] = {
      {"across the wrap in x", {499, 100, 0}, {1, 100, 5}, true},
      {"across the wrap in x, below 0", {-0.5f, 20, 0}, {492, 20, 3}, true},
      {"across the wrap in y", {100, 498, 0}, {104, 2, 0}, true},
      {"across both wraps", {499.5f, 499.5f, 0}, {0.5f, 0.5f, 0}, true},
      {"a wrap apart, a period away",
       {0.5f, 300, 0},
       {1000.25f, 300, 0},
       false},
      {"two periods apart in x", {3, 3, 0}, {1003, 3, 0}, false},
      {"far out in x", {1e7f, 5, 0}, {1e7f + 8, 5, 0}, true},
      {"far out in z", {5, 5, 1e6f}, {5, 9, 1e6f + 30}, true},
      {"just within the repulsion", {7, 7, 0}, {7, 7, 9.99f}, true},
      {"just within the attraction", {7, 7, 0}, {7, 49.9f, 0}, true},
  };
  for (const WrapCase &c : cases) {
    auto state = makeState();
    state->attractionMode = GetParam();
    for (const Vector3 &position : {c.a, c.b}) {
      const int i = addParticle(*state, position, physik::shellKind);
      state->particles[i].marked = true;
    }
    const physik::Energies energies = physik::computeEnergies(*state);
    const physik::Energies plain = plainSum(*state);
    EXPECT_EQ(energies.attraction, plain.attraction) << c.name;
    EXPECT_EQ(energies.repulsion, plain.repulsion) << c.name;
    EXPECT_EQ(energies.pair, plain.pair) << c.name;
    const float r = Vektor::vectorLength(
        physik::wrappedDelta(*state, state->particles[1], state->particles[2]));
    EXPECT_EQ(r > 0 && r < 50, c.inReach) << c.name;
    if (c.inReach && GetParam() != physik::AttractionMode::none) {
      EXPECT_NE(plain.pair, 0) << c.name << ": the pair attracts";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AttractionModes, OnePairTest,
                         energytest::everyAttractionMode(),
                         energytest::modeName);

INSTANTIATE_TEST_SUITE_P(AttractionModes, EveryPairTest,
                         energytest::everyAttractionMode(),
                         energytest::modeName);

} // namespace
