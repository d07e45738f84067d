// The energies of whole runs: the start-up assembly at rest and kicked, and
// the fast sum (shell pairs found in a grid of cells, springs from the bond
// table or from a kept list of the bonds) against the plain sum over every
// pair, on states that wrap, overlap and spread far apart; single pairs at
// the grid's edges; a bond list that must notice every change of the bonds.
#include "simulation/builder.h"
#include "simulation/energy.h"
#include "simulation/removal.h"
#include "simulation/time_step.h"
#include "tests/energy/attraction_modes.h"
#include "tests/support/shell_copies.h"
#include "tests/timestep/step_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

using namespace steptest;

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
    kinetic += 0.5 * physik::particleMass *
               (double(a.velocity.x) * a.velocity.x +
                double(a.velocity.y) * a.velocity.y +
                double(a.velocity.z) * a.velocity.z);
    for (int j = i + 1; j <= n; ++j) {
      const physik::Particle &b = state.particles[j];
      const float r = Vektor::vectorLength(physik::wrappedDelta(a, b));
      if (r == 0)
        continue;
      if (state.bonds[i][j]) {
        spring += physik::springPotential(r);
      } else if (a.kind == physik::shellKind && b.kind == physik::shellKind) {
        repulsion += physik::repulsionPotential(r);
        const bool bothMarked = a.marked && b.marked;
        if (state.attractionMode == physik::AttractionMode::allPairs ||
            (state.attractionMode == physik::AttractionMode::markedPairs &&
             bothMarked))
          attraction += physik::attractionPotential(r);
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

bool sameSums(const physik::EnergySums &a, const physik::EnergySums &b) {
  return a.kinetic == b.kinetic && a.spring == b.spring &&
         a.attraction == b.attraction && a.repulsion == b.repulsion;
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

class FastSumTest : public testing::TestWithParam<physik::AttractionMode> {};

int bondedShellPairs(const SimulationState &state) {
  int count = 0;
  for (int i = 1; i <= state.particleCount; ++i)
    for (int j = i + 1; j <= state.particleCount; ++j)
      count += state.bonds[i][j] &&
               state.particles[i].kind == physik::shellKind &&
               state.particles[j].kind == physik::shellKind;
  return count;
}

// Halfway, "Command1" bonds shell particles to each other as well: the
// sweep counts those pairs and the springs take them back out.
TEST_P(FastSumTest, EqualsThePlainSumAlongAKickedRun) {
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
TEST_P(FastSumTest, EqualsThePlainSumOnAFullTable) {
  const auto shell = runningStartUp(GetParam());
  auto state = makeState();
  const Vector3 shifts[] = {{0, 0, 0},      {240, 0, 20},   {0, 245, -30},
                            {500, 500, 0},  {-760, 10, 5},  {30, -30, 1e6},
                            {1e7, 0, 0},    {255, -255, 0}, {20, 20, 20},
                            {-500, 0, -40}, {250, 250, 0}};
  for (const Vector3 &shift : shifts)
    testsupport::appendShiftedCopy(*state, *shell, shift);
  // A second particle on top of the first.
  state->particles[state->particleCount] = state->particles[1];
  state->attractionMode = GetParam();
  expectSameEnergies(physik::computeEnergies(*state), plainSum(*state));
  physik::requestShake(*state);
  run(*state, 100);
  expectSameEnergies(physik::computeEnergies(*state), plainSum(*state));
}

// One pair of shell particles among enough others, far away along z, that
// the shell pairs are sorted into a grid with columns in x and y: the pair
// alone has a potential, so the fast sum and the plain one are one term
// each and must be equal to the bit.
struct GridCase {
  const char *name;
  Vector3 a, b;
  // Whether the step sees the pair within the reach of the attraction.
  bool inReach;
};

class ShellGridTest : public testing::TestWithParam<physik::AttractionMode> {};

TEST_P(ShellGridTest, OnePairAtTheGridsEdgesEqualsThePlainSum) {
  const float cell = 500.0f / 9;
  const GridCase cases[] = {
      {"across the wrap in x", {499, 100, 0}, {1, 100, 5}, true},
      {"across the wrap in x, below 0", {-0.5f, 20, 0}, {492, 20, 3}, true},
      {"across the wrap in y", {100, 498, 0}, {104, 2, 0}, true},
      {"across both wraps", {499.5f, 499.5f, 0}, {0.5f, 0.5f, 0}, true},
      {"across a cell edge", {cell - 1, 10, 0}, {cell + 8, 10, 0}, true},
      {"across a slice of z", {10, 10, 50.4f}, {10, 10, 59.8f}, true},
      {"a wrap apart, a period away",
       {0.5f, 300, 0},
       {1000.25f, 300, 0},
       false},
      {"two periods apart in x", {3, 3, 0}, {1003, 3, 0}, false},
      {"far out in x", {1e7f, 5, 0}, {1e7f + 8, 5, 0}, true},
      {"far out in z", {5, 5, 1e6f}, {5, 9, 1e6f + 30}, true},
      {"beyond 9e15 slices in z", {5, 5, 1e18f}, {9, 5, 1e18f}, true},
      {"just within the repulsion", {7, 7, 0}, {7, 7, 9.99f}, true},
      {"just within the attraction", {7, 7, 0}, {7, 49.9f, 0}, true},
  };
  for (const GridCase &c : cases) {
    auto state = makeState();
    state->attractionMode = GetParam();
    const int count = 200;
    for (int i = 1; i <= count; ++i) {
      state->particles[i].kind = physik::shellKind;
      state->particles[i].position = {250, 250,
                                      -1e5f - 200.0f * static_cast<float>(i)};
      state->particles[i].marked = true;
    }
    state->particleCount = count;
    state->particles[1].position = c.a;
    state->particles[2].position = c.b;
    const physik::Energies fast = physik::computeEnergies(*state);
    const physik::Energies plain = plainSum(*state);
    EXPECT_EQ(fast.attraction, plain.attraction) << c.name;
    EXPECT_EQ(fast.repulsion, plain.repulsion) << c.name;
    EXPECT_EQ(fast.pair, plain.pair) << c.name;
    const float r = Vektor::vectorLength(
        physik::wrappedDelta(state->particles[1], state->particles[2]));
    EXPECT_EQ(r > 0 && r < 50, c.inReach) << c.name;
    if (c.inReach && GetParam() != physik::AttractionMode::none) {
      EXPECT_NE(plain.pair, 0) << c.name << ": the pair attracts";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AttractionModes, ShellGridTest,
                         energytest::everyAttractionMode(),
                         energytest::modeName);

// The list kept from call to call gives the bits of the table read anew,
// after each change of the bonds, and when they are too many for it.
TEST(BondListTest, NoticesEveryChangeOfTheBonds) {
  auto state = runningStartUp(physik::AttractionMode::allPairs);
  physik::requestShake(*state);
  run(*state, 50);
  auto workspace = std::make_unique<physik::EnergyWorkspace>();
  const auto expectSame = [&](const char *after) {
    EXPECT_TRUE(sameSums(physik::computeEnergySums(*state, *workspace),
                         physik::computeEnergySums(*state)))
        << after;
  };
  expectSame("first listed");
  const auto setBond = [&](int i, int j, bool value) {
    state->bonds[i][j] = state->bonds[j][i] = value;
  };
  int bondedI = 0, bondedJ = 0;
  for (int i = 1; i <= state->particleCount && !bondedI; ++i)
    for (int j = i + 1; j <= state->particleCount && !bondedI; ++j)
      if (state->bonds[i][j])
        bondedI = i, bondedJ = j;
  ASSERT_GT(bondedI, 0);
  setBond(bondedI, bondedJ, false);
  expectSame("a bond taken away");
  setBond(bondedI, bondedJ, true);
  expectSame("the bond put back");
  setBond(1, state->particleCount, true);
  expectSame("a bond to the last particle");
  physik::removeParticle(*state, 5);
  expectSame("a particle removed");
  run(*state, 10);
  expectSame("steps with the same bonds");
  physik::bondByDistance(*state, 10, 45);
  expectSame("bonds by distance");
}

// One entry of the upper half changed at the edges of the blocks the list
// compares (entries 31 and 32, 63 and 64 of a row, a row's first and last),
// with lanes of either width: each is noticed, and nothing else is.
TEST(BondListTest, NoticesAChangeAtEveryBlockEdge) {
  const std::pair<int, int> entries[] = {{1, 2},   {1, 31},  {1, 32},  {30, 31},
                                         {31, 32}, {31, 63}, {62, 64}, {63, 64},
                                         {64, 92}, {90, 92}, {91, 92}};
  for (const physik::LaneWidth width :
       {physik::LaneWidth::sse2, physik::LaneWidth::avx2}) {
    if (width == physik::LaneWidth::avx2 &&
        physik::widestLaneWidth() != physik::LaneWidth::avx2)
      continue;
    auto state = runningStartUp(physik::AttractionMode::none);
    ASSERT_EQ(state->particleCount, 92);
    auto list = std::make_unique<physik::BondList>();
    list->update(*state, width);
    for (const auto &[i, j] : entries) {
      const std::uint64_t before = list->listing();
      state->bonds[i][j] = !state->bonds[i][j];
      list->update(*state, width);
      EXPECT_NE(list->listing(), before) << i << ", " << j;
      const std::uint64_t after = list->listing();
      list->update(*state, width);
      EXPECT_EQ(list->listing(), after) << i << ", " << j;
    }
  }
}

// Every pair of a table bonded: with 112 particles the list holds the bonds
// while the table is read in four batches, each handing on up to three pairs
// to the next (the sums in double must agree); with 200 the list cannot hold
// them and the table serves.
TEST(BondListTest, ManyBondsGiveTheBitsOfTheTableInBatches) {
  for (const int count : {112, 200}) {
    SCOPED_TRACE(count);
    auto state = makeState();
    for (int i = 1; i <= count; ++i) {
      state->particles[i].kind = physik::faceCentreKind;
      // Spacings that make the springs' sums depend on their order.
      state->particles[i].position = {
          float(i % 17) * 3.7f, float(i / 17) * 3.1f, float(i % 5) * 1.3f};
      for (int j = 1; j <= count; ++j)
        state->bonds[i][j] = i != j;
    }
    state->particleCount = count;
    auto workspace = std::make_unique<physik::EnergyWorkspace>();
    EXPECT_EQ(workspace->bonds.update(*state),
              count * (count - 1) / 2 <= physik::BondList::capacity);
    EXPECT_TRUE(sameSums(physik::computeEnergySums(*state, *workspace),
                         physik::computeEnergySums(*state)));
    expectSameEnergies(physik::computeEnergies(*state), plainSum(*state));
  }
}

INSTANTIATE_TEST_SUITE_P(AttractionModes, FastSumTest,
                         energytest::everyAttractionMode(),
                         energytest::modeName);

} // namespace
