// The list of shell pairs kept from call to call: it must notice everything
// it depends on (moves since its build, wraps, NaN, the count, kinds, marks,
// the mode, the bonds), give way to the grid where it cannot hold the pairs
// or their coordinates, and with it the energies keep the bits of a sum
// formed from scratch, on lanes of either width.
#include "simulation/builder.h"
#include "simulation/energy.h"
#include "simulation/pair_offset.h"
#include "simulation/removal.h"
#include "simulation/time_step.h"
#include "tests/energy/attraction_modes.h"
#include "tests/support/same_bits.h"
#include "tests/timestep/step_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace steptest;
using physik::ShellPairList;

void run(SimulationState &state, int steps) {
  state.paused = false;
  for (int k = 0; k < steps; ++k)
    physik::stepSimulation(state);
}

// The sums in double, bit for bit, so that a NaN from a NaN coordinate
// compares too.
void expectBits(const physik::EnergySums &kept, const physik::EnergySums &fresh,
                const std::string &after) {
  using testsupport::sameBits;
  EXPECT_TRUE(sameBits(kept.kinetic, fresh.kinetic) &&
              sameBits(kept.spring, fresh.spring) &&
              sameBits(kept.attraction, fresh.attraction) &&
              sameBits(kept.repulsion, fresh.repulsion))
      << after << ": kinetic " << kept.kinetic << " vs " << fresh.kinetic
      << ", spring " << kept.spring << " vs " << fresh.spring << ", attraction "
      << kept.attraction << " vs " << fresh.attraction << ", repulsion "
      << kept.repulsion << " vs " << fresh.repulsion;
}

// A shell particle of the start-up assembly (the first ones are shell).
constexpr int shellParticle = 4;

void moveBy(SimulationState &state, float dx) {
  state.particles[shellParticle].position.x += dx;
}

struct Change {
  const char *name;
  void (*apply)(SimulationState &);
  // Whether the list built before the change is still current after it.
  bool staysCurrent;
};

const Change changes[] = {
    {"nothing", [](SimulationState &) {}, true},
    {"a move just within the allowed one",
     [](SimulationState &s) {
       moveBy(s, ShellPairList::allowedComponentMove * 0.999f);
     },
     true},
    {"a move just beyond the allowed one",
     [](SimulationState &s) {
       moveBy(s, ShellPairList::allowedComponentMove * 1.001f);
     },
     false},
    {"a move of the last particle beyond it",
     [](SimulationState &s) {
       s.particles[s.particleCount].position.z -=
           ShellPairList::allowedComponentMove;
     },
     false},
    {"a wrap across x",
     [](SimulationState &s) { moveBy(s, physik::wrapPeriod); }, false},
    {"a wrap across y",
     [](SimulationState &s) {
       s.particles[shellParticle].position.y -= physik::wrapPeriod;
     },
     false},
    {"a coordinate not a number",
     [](SimulationState &s) {
       s.particles[shellParticle].position.y =
           std::numeric_limits<float>::quiet_NaN();
     },
     false},
    {"an infinite coordinate",
     [](SimulationState &s) {
       s.particles[shellParticle].position.z =
           std::numeric_limits<float>::infinity();
     },
     false},
    {"a particle fewer", [](SimulationState &s) { --s.particleCount; }, false},
    {"a kind changed",
     [](SimulationState &s) {
       s.particles[shellParticle].kind = physik::faceCentreKind;
     },
     false},
    {"a mark changed",
     [](SimulationState &s) {
       s.particles[shellParticle].marked = !s.particles[shellParticle].marked;
     },
     false},
    {"the mode changed",
     [](SimulationState &s) {
       s.attractionMode = s.attractionMode == physik::AttractionMode::allPairs
                              ? physik::AttractionMode::none
                              : physik::AttractionMode::allPairs;
     },
     false},
    {"a bond added",
     [](SimulationState &s) {
       s.bonds[shellParticle][shellParticle + 1] =
           s.bonds[shellParticle + 1][shellParticle] = true;
     },
     false},
    {"a velocity changed",
     [](SimulationState &s) { s.particles[shellParticle].velocity.x += 7; },
     true},
};

class ShellPairListTest
    : public testing::TestWithParam<energytest::ModeAndWidth> {
protected:
  void SetUp() override {
    if (width() == physik::LaneWidth::avx2 &&
        physik::widestLaneWidth() != physik::LaneWidth::avx2)
      GTEST_SKIP() << "this processor has no AVX2";
  }
  physik::AttractionMode mode() const { return std::get<0>(GetParam()); }
  physik::LaneWidth width() const { return std::get<1>(GetParam()); }
  // A workspace whose kept lists are summed on lanes of the width tested.
  std::unique_ptr<physik::EnergyWorkspace> workspace() const {
    auto made = std::make_unique<physik::EnergyWorkspace>();
    made->laneWidth = width();
    return made;
  }
};

TEST_P(ShellPairListTest, NoticesWhatItDependsOn) {
  for (const Change &change : changes) {
    auto state = runningStartUp(mode());
    physik::requestShake(*state);
    run(*state, 200);
    auto workspace = this->workspace();
    physik::computeEnergySums(*state, *workspace);
    ASSERT_TRUE(workspace->shellPairs.usable());
    change.apply(*state);
    workspace->bonds.update(*state, width());
    EXPECT_EQ(workspace->shellPairs.current(*state, workspace->bonds.listing()),
              change.staysCurrent)
        << change.name;
    expectBits(physik::computeEnergySums(*state, *workspace),
               physik::computeEnergySums(*state), change.name);
  }
}

// Every change in turn on one kicked run, with steps between, and bonds made
// and taken away: a list built steps ago gives the bits of a fresh sum.
TEST_P(ShellPairListTest, KeepsTheBitsOfAFreshSumAlongAKickedRun) {
  auto state = runningStartUp(mode());
  auto workspace = this->workspace();
  int step = 0;
  const auto runAndCompare = [&](int steps, const std::string &after) {
    for (int k = 0; k < steps; ++k, ++step) {
      if (step % 250 == 0)
        physik::requestShake(*state);
      run(*state, 1);
      expectBits(physik::computeEnergySums(*state, *workspace),
                 physik::computeEnergySums(*state),
                 after + ", step " + std::to_string(step));
    }
  };
  runAndCompare(1500, "a kicked run");
  for (const Change &change : changes) {
    change.apply(*state);
    expectBits(physik::computeEnergySums(*state, *workspace),
               physik::computeEnergySums(*state), change.name);
    // Back to a state the step can run on.
    if (!std::isfinite(state->particles[shellParticle].position.y) ||
        !std::isfinite(state->particles[shellParticle].position.z))
      state->particles[shellParticle].position = {100, 100, 0};
    state->attractionMode = mode();
    runAndCompare(40, std::string("after ") + change.name);
  }
  physik::bondByDistance(*state, 10, 45);
  runAndCompare(300, "bonds by distance");
  physik::removeParticle(*state, 7);
  runAndCompare(300, "a particle removed");
}

// More pairs than the list holds, and a coordinate beyond the bound at the
// build: the grid's sum, and after the rest that a wasted build earns, the
// list again once the state allows it.
TEST_P(ShellPairListTest, GivesWayToTheGridWhereItCannotHold) {
  auto state = makeState();
  state->attractionMode = mode();
  const int count = 400;
  for (int i = 1; i <= count; ++i) {
    physik::Particle &p = state->particles[i];
    p.kind = physik::shellKind;
    p.marked = true;
    // A ball a few units across: every pair within reach of the others.
    p.position = {200 + float(i % 7), 300 + float(i / 7 % 7), float(i / 49)};
  }
  state->particleCount = count;
  ASSERT_GT(count * (count - 1) / 2, ShellPairList::capacity);
  auto workspace = this->workspace();
  // The calls of a rest and the build after it.
  const auto compareUntilBuilt = [&](const char *what) {
    for (int k = 0; k <= ShellPairList::restAfterWaste; ++k)
      expectBits(physik::computeEnergySums(*state, *workspace),
                 physik::computeEnergySums(*state), what);
  };
  expectBits(physik::computeEnergySums(*state, *workspace),
             physik::computeEnergySums(*state), "too many pairs");
  EXPECT_FALSE(workspace->shellPairs.usable());

  state->particleCount = 100;
  for (int i = 1; i <= 100; ++i)
    state->particles[i].position.z += 40.0f * float(i % 5);
  state->particles[50].position.z = 2 * ShellPairList::coordinateBound;
  compareUntilBuilt("a coordinate beyond the bound");
  EXPECT_FALSE(workspace->shellPairs.usable());

  state->particles[50].position.z = 0;
  compareUntilBuilt("within the bound again");
  EXPECT_TRUE(workspace->shellPairs.usable());
}

INSTANTIATE_TEST_SUITE_P(AttractionModesAndLaneWidths, ShellPairListTest,
                         energytest::everyModeAndWidth(),
                         energytest::modeAndWidthName);

} // namespace
