// Pins and the pulling spring: the step's law for both, and the Run's
// actions for them, whose history is exact through a whole drag.
#include "run/run.h"
#include "run/start.h"
#include "simulation/pull.h"
#include "simulation/removal.h"
#include "simulation/time_step.h"
#include "tests/support/distance.h"
#include "tests/support/printers.h"
#include "tests/support/recording_messages.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/state_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

namespace {

using testsupport::sameBits;
using testsupport::stateBits;
using Vektor::Vector3;

using testsupport::distance;

Vector3 centreOf(const physik::SimulationState &sim) {
  double x = 0, y = 0, z = 0;
  for (int i = 1; i <= sim.particleCount; ++i) {
    x += sim.particles[i].position.x;
    y += sim.particles[i].position.y;
    z += sim.particles[i].position.z;
  }
  const double n = sim.particleCount;
  return {float(x / n), float(y / n), float(z / n)};
}

// The point `by` shell radii out from particle `p`, away from the centre.
Vector3 outward(const physik::SimulationState &sim, int p, double by) {
  const Vector3 c = centreOf(sim);
  const Vector3 at = sim.particles[p].position;
  const double r = distance(c, at);
  const auto along = [&](float from, float to) {
    return float(to + (double(to) - from) / r * by * r);
  };
  return {along(c.x, at.x), along(c.y, at.y), along(c.z, at.z)};
}

double longestSpring(const physik::SimulationState &sim) {
  double longest = 0;
  for (int i = 1; i <= sim.particleCount; ++i)
    for (int j = i + 1; j <= sim.particleCount; ++j)
      if (sim.bonds[i][j])
        longest = std::max(longest, distance(sim.particles[i].position,
                                             sim.particles[j].position));
  return longest;
}

// ---- The law

const char *modeName(physik::AttractionMode mode) {
  switch (mode) {
  case physik::AttractionMode::none:
    return "NoAttraction";
  case physik::AttractionMode::markedPairs:
    return "MarkedPairs";
  case physik::AttractionMode::allPairs:
    return "AllPairs";
  }
  return "?";
}

class PinnedParticle : public testing::TestWithParam<physik::AttractionMode> {};

// A shell particle and a face centre are pinned; the run kicks every 50th
// step. Their positions keep every bit, their velocities are +0 from the
// first step on, and the forces on them are still formed.
TEST_P(PinnedParticle, KeepsItsPositionBitForBitThroughAThousandSteps) {
  auto sim = run::startUpState();
  sim->paused = false;
  sim->attractionMode = GetParam();
  for (int i = 1; i <= 60; i += 3)
    sim->particles[i].marked = true;
  const int pinned[] = {4, 70};
  for (int p : pinned)
    sim->particles[p].pinned = true;
  const Vector3 at[] = {sim->particles[4].position,
                        sim->particles[70].position};
  const Vector3 otherBefore = sim->particles[5].position;
  bool forceSeen[] = {false, false};
  for (int k = 1; k <= 1000; ++k) {
    if (k % 50 == 0)
      physik::requestShake(*sim);
    ASSERT_EQ(physik::stepSimulation(*sim), physik::StepOutcome::stepped);
    for (int n = 0; n < 2; ++n) {
      const physik::Particle &p = sim->particles[pinned[n]];
      ASSERT_TRUE(sameBits(p.position, at[n])) << "step " << k;
      ASSERT_TRUE(sameBits(p.velocity, Vektor::nullVector)) << "step " << k;
      forceSeen[n] |= !(sim->forces[pinned[n]] == Vektor::nullVector);
    }
  }
  EXPECT_TRUE(forceSeen[0] && forceSeen[1]);
  EXPECT_FALSE(sameBits(sim->particles[5].position, otherBefore));
}

INSTANTIATE_TEST_SUITE_P(AttractionModes, PinnedParticle,
                         testing::Values(physik::AttractionMode::none,
                                         physik::AttractionMode::markedPairs,
                                         physik::AttractionMode::allPairs),
                         [](const auto &test) { return modeName(test.param); });

TEST(PullForce, IsTheStiffnessTimesTheOffsetToTheAnchorOrNone) {
  auto sim = run::startUpState();
  EXPECT_EQ(physik::pullForce(*sim), Vektor::nullVector);
  const Vector3 p = sim->particles[8].position;
  const Vector3 anchor{p.x + 10, p.y - 20, p.z + 0.5f};
  sim->pull = {true, 8, anchor, p};
  const Vector3 f = physik::pullForce(*sim);
  EXPECT_TRUE(sameBits(f, physik::pullSpringForce(
                              physik::standardLaws.pullStiffness, p, anchor)));
  EXPECT_FLOAT_EQ(f.x, float(10 * physik::standardLaws.pullStiffness));
  EXPECT_FLOAT_EQ(f.y, float(-20 * physik::standardLaws.pullStiffness));
  // The stiffness is the laws'.
  sim->laws.pullStiffness = 0.5;
  EXPECT_FLOAT_EQ(physik::pullForce(*sim).x, 5);
  // A number that names no live particle pulls nothing.
  sim->pull.particle = sim->particleCount + 1;
  EXPECT_EQ(physik::pullForce(*sim), Vektor::nullVector);
  EXPECT_EQ(physik::pullDisplacement(*sim), Vektor::nullVector);
}

// Pulled one shell radius out, a shell particle stands far out of the
// surface while every spring stays well short of twice its rest length.
TEST(PullForce, TheStandardStiffnessDeformsTheShellWithoutTearingIt) {
  auto sim = run::startUpState();
  sim->paused = false;
  for (int k = 0; k < 300; ++k)
    ASSERT_EQ(physik::stepSimulation(*sim), physik::StepOutcome::stepped);
  const int p = 7;
  const auto radius = [&] {
    return distance(centreOf(*sim), sim->particles[p].position);
  };
  const double rest = radius();
  sim->pull = {true, p, outward(*sim, p, 1.0), sim->particles[p].position};
  double longest = 0;
  for (int k = 0; k < 400; ++k) {
    ASSERT_EQ(physik::stepSimulation(*sim), physik::StepOutcome::stepped);
    longest = std::max(longest, longestSpring(*sim));
  }
  const double pulled = radius();
  EXPECT_GT(pulled - rest, 0.2 * rest) << "the shell hardly gives";
  EXPECT_LT(longest, 1.6 * 45) << "the springs tear";
  // Let go, it comes to rest with its springs near their rest length (a
  // shell vertex may snap through to its other side and stay there).
  sim->pull = physik::Pull{};
  for (int k = 0; k < 1500; ++k)
    ASSERT_EQ(physik::stepSimulation(*sim), physik::StepOutcome::stepped);
  EXPECT_LT(longestSpring(*sim), 1.15 * 45);
}

TEST(PullRemoval, FollowsTheRenumberingAndLetsGoOfARemovedParticle) {
  auto sim = run::startUpState();
  sim->pull = {true, 50, {1, 2, 3}, sim->particles[50].position};
  physik::removeParticle(*sim, 10);
  EXPECT_EQ(sim->pull.particle, 49);
  EXPECT_TRUE(sim->pull.active);
  physik::removeParticle(*sim, 60);
  EXPECT_EQ(sim->pull.particle, 49);
  physik::removeParticle(*sim, 49);
  EXPECT_EQ(sim->pull, physik::Pull{});
}

// ---- The Run's actions

class RunPullTest : public testing::Test {
protected:
  void SetUp() override {
    for (int k = 0; k < 20; ++k)
      ASSERT_EQ(run.step(), physik::StepOutcome::stepped);
  }
  // Steps as the window's tick takes them, the bits before each kept.
  void steps(int count) {
    for (int k = 0; k < count; ++k) {
      beforeSteps.push_back(stateBits(run.state()));
      ASSERT_EQ(run.step(), physik::StepOutcome::stepped);
    }
  }
  testsupport::RecordingMessages messages;
  run::Run run{messages};
  std::vector<std::vector<std::uint32_t>> beforeSteps;
};

// A drag with steps between its moves, then steps after it: each step
// back gives the bits from just before its step (the anchor it pulled
// toward included), stepping forward again gives them all back, one undo
// takes the whole drag away with the steps after it, and redo gives it
// back.
TEST_F(RunPullTest, AWholeDragIsOneActionAndItsStepsGoBackAndForthExactly) {
  const auto beforeDrag = stateBits(run.state());
  const int actions = run.history().actionsBack();
  const Vector3 p = run.state().particles[12].position;
  ASSERT_TRUE(run.beginPull(12, {p.x + 30, p.y, p.z}));
  ASSERT_NO_FATAL_FAILURE(steps(5));
  run.movePull({p.x + 40, p.y + 10, p.z});
  ASSERT_NO_FATAL_FAILURE(steps(5));
  run.movePull({p.x + 50, p.y + 20, p.z - 5});
  ASSERT_NO_FATAL_FAILURE(steps(5));
  run.endPull();
  EXPECT_FALSE(run.state().pull.active);
  ASSERT_NO_FATAL_FAILURE(steps(5));
  EXPECT_EQ(run.history().actionsBack(), actions + 1);
  const auto end = stateBits(run.state());

  for (int k = int(beforeSteps.size()) - 1; k >= 0; --k) {
    ASSERT_TRUE(run.stepBack());
    ASSERT_EQ(stateBits(run.state()), beforeSteps[std::size_t(k)])
        << "back before step " << k;
  }
  for (std::size_t k = 1; k < beforeSteps.size(); ++k) {
    ASSERT_EQ(run.stepForward(), run::Forward::restored);
    ASSERT_EQ(stateBits(run.state()), beforeSteps[k])
        << "forward to step " << k;
  }
  ASSERT_EQ(run.stepForward(), run::Forward::restored);
  ASSERT_EQ(stateBits(run.state()), end);

  ASSERT_TRUE(run.undo());
  EXPECT_EQ(stateBits(run.state()), beforeDrag);
  ASSERT_TRUE(run.redo());
  EXPECT_EQ(stateBits(run.state()), end);
}

// The pulled particle moves toward the anchor, and the force grows as the
// anchor moves away.
TEST_F(RunPullTest, ThePulledParticleFollowsTheAnchor) {
  const Vector3 p = run.state().particles[3].position;
  const Vector3 anchor{p.x, p.y, p.z + 40};
  ASSERT_TRUE(run.beginPull(3, anchor));
  EXPECT_TRUE(sameBits(run.state().pull.start, p));
  const double before = distance(p, anchor);
  ASSERT_NO_FATAL_FAILURE(steps(30));
  EXPECT_LT(distance(run.state().particles[3].position, anchor), before - 5);
  const float force = physik::pullForce(run.state()).z;
  run.movePull({p.x, p.y, p.z + 80});
  EXPECT_GT(physik::pullForce(run.state()).z, force);
}

TEST_F(RunPullTest, MovingOrEndingThePullForgetsWhatWasAhead) {
  ASSERT_TRUE(run.beginPull(3, {0, 0, 0}));
  ASSERT_NO_FATAL_FAILURE(steps(4));
  ASSERT_TRUE(run.stepBack());
  ASSERT_TRUE(run.stepBack());
  run.movePull({5, 0, 0});
  EXPECT_EQ(run.history().stepsAhead(), 0);
  ASSERT_TRUE(run.stepBack());
  run.endPull();
  EXPECT_EQ(run.history().stepsAhead(), 0);
}

// Saved in the middle of a drag with a pin, opened in another run: its
// steps are the same bits as the saved run's, the pull going on.
TEST_F(RunPullTest, SavedWithAnActivePullAndOpenedTheRunGoesOnBitForBit) {
  ASSERT_TRUE(run.togglePin(40));
  const Vector3 p = run.state().particles[12].position;
  ASSERT_TRUE(run.beginPull(12, {p.x - 25, p.y + 5, p.z}));
  ASSERT_NO_FATAL_FAILURE(steps(8));
  const std::string file = testsupport::scratchFolder() + "pulled_run.json";
  ASSERT_EQ(run.save(file), "");
  run::Run opened(messages);
  ASSERT_EQ(opened.open(file), "");
  EXPECT_EQ(stateBits(opened.state()), stateBits(run.state()));
  for (int k = 0; k < 30; ++k) {
    if (k == 10) {
      run.movePull({p.x - 40, p.y, p.z});
      opened.movePull({p.x - 40, p.y, p.z});
    }
    ASSERT_EQ(run.step(), opened.step());
    ASSERT_EQ(stateBits(opened.state()), stateBits(run.state())) << k;
  }
}

// A pin is one small action each way; pinning a pinned particle is none.
TEST_F(RunPullTest, PinsAreActionsThatChangeSomething) {
  const int actions = run.history().actionsBack();
  EXPECT_TRUE(run.togglePin(9));
  EXPECT_TRUE(run.state().particles[9].pinned);
  EXPECT_TRUE(run.setPinned(9, true));
  EXPECT_EQ(run.history().actionsBack(), actions + 1);
  EXPECT_TRUE(run.togglePin(9));
  EXPECT_FALSE(run.state().particles[9].pinned);
  EXPECT_EQ(run.history().actionsBack(), actions + 2);
  ASSERT_TRUE(run.undo());
  EXPECT_TRUE(run.state().particles[9].pinned);
}

struct BadCall {
  const char *name;
  std::function<bool(run::Run &)> call;
};

void PrintTo(const BadCall &c, std::ostream *out) { *out << c.name; }

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinite = std::numeric_limits<float>::infinity();

const BadCall badCalls[] = {
    {"PinNone", [](run::Run &r) { return r.togglePin(0); }},
    {"PinNegative", [](run::Run &r) { return r.togglePin(-4); }},
    {"PinPastTheLast",
     [](run::Run &r) { return r.togglePin(r.state().particleCount + 1); }},
    {"SetPinPastTheLast",
     [](run::Run &r) {
       return r.setPinned(r.state().particleCount + 1, true);
     }},
    {"PullNone",
     [](run::Run &r) {
       return r.beginPull(0, {1, 2, 3});
     }},
    {"PullPastTheLast",
     [](run::Run &r) {
       return r.beginPull(r.state().particleCount + 1, {1, 2, 3});
     }},
    {"PullTowardNotANumber",
     [](run::Run &r) {
       return r.beginPull(5, {1, notANumber, 3});
     }},
    {"PullTowardInfinity",
     [](run::Run &r) {
       return r.beginPull(5, {infinite, 2, 3});
     }},
    {"MoveWithoutPull",
     [](run::Run &r) {
       r.movePull({1, 2, 3});
       return false;
     }},
    {"EndWithoutPull",
     [](run::Run &r) {
       r.endPull();
       return false;
     }},
    {"MoveTowardNotANumber",
     [](run::Run &r) {
       r.editState().pull = {true, 5, {1, 2, 3}, {}};
       r.movePull({notANumber, 0, 0});
       return false;
     }},
};

class RunPullBadCall : public RunPullTest,
                       public testing::WithParamInterface<BadCall> {};

TEST_P(RunPullBadCall, IsRefusedAndChangesNothing) {
  GetParam().call(run); // the state may be set up by the call itself
  const auto bits = stateBits(run.state());
  const std::uint64_t revision = run.revision();
  const int actions = run.history().actionsBack();
  EXPECT_FALSE(GetParam().call(run));
  EXPECT_EQ(stateBits(run.state()), bits);
  EXPECT_EQ(run.revision(), revision);
  EXPECT_EQ(run.history().actionsBack(), actions);
}

INSTANTIATE_TEST_SUITE_P(Calls, RunPullBadCall, testing::ValuesIn(badCalls),
                         [](const auto &test) { return test.param.name; });

} // namespace
