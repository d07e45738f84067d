// Each potential against the step's own force law: at pair distances on
// both sides of every branch point (spring rest length 45, repulsion plateau
// 9 and onset 10, attraction inner cut 10 and range 50), the negative
// numerical derivative of the potential the energies give the pair equals
// the force the real step applies to it at rest (so without damping), and
// the energies give the pair exactly that potential. A pair the step leaves
// without force has no potential.
#include "simulation/energy.h"
#include "simulation/force_laws.h"
#include "simulation/time_step.h"
#include "tests/timestep/step_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

namespace {

using namespace steptest;

constexpr const physik::ForceLaws &laws = physik::standardLaws;

double springAt(double r) { return physik::springPotential(laws.spring, r); }
double attractionAt(double r) {
  return physik::attractionPotential(laws.attraction, r);
}
double repulsionAt(double r) {
  return physik::repulsionPotential(laws.repulsion, r);
}
using physik::faceCentreKind;
using physik::shellKind;

enum class Law { spring, attractionAndRepulsion, repulsion, none };

struct PairCase {
  const char *name;
  Law law;
  bool bonded = false;
  physik::ParticleKind kindA = shellKind;
  physik::ParticleKind kindB = shellKind;
  physik::AttractionMode mode = physik::AttractionMode::none;
  bool markA = false;
  bool markB = false;
  float r = 0;
};

double lawPotential(Law law, double r) {
  switch (law) {
  case Law::spring:
    return springAt(r);
  case Law::attractionAndRepulsion:
    return attractionAt(r) + repulsionAt(r);
  case Law::repulsion:
    return repulsionAt(r);
  case Law::none:
    return 0;
  }
  return 0;
}

// Two particles at rest, r apart along z, which does not wrap.
std::unique_ptr<SimulationState> pairState(const PairCase &c, float r) {
  auto state = makeState();
  const int a = addParticle(*state, {0, 0, 0}, c.kindA);
  const int b = addParticle(*state, {0, 0, r}, c.kindB);
  if (c.bonded)
    bond(*state, a, b);
  state->particles[a].marked = c.markA;
  state->particles[b].marked = c.markB;
  state->attractionMode = c.mode;
  state->paused = false;
  return state;
}

// Positive pushes the pair apart: the force on the second particle along z.
float stepForce(const PairCase &c) {
  auto state = pairState(c, c.r);
  EXPECT_EQ(physik::stepSimulation(*state), physik::StepOutcome::stepped);
  EXPECT_EQ(state->forces[1].z, -state->forces[2].z);
  return state->forces[2].z;
}

void PrintTo(const PairCase &c, std::ostream *out) {
  *out << c.name << " at r = " << c.r;
}

class PotentialLawTest : public testing::TestWithParam<PairCase> {};

TEST_P(PotentialLawTest, NegativeSlopeIsTheStepsForce) {
  const PairCase &c = GetParam();
  const double h = 1e-6;
  const double slope =
      (lawPotential(c.law, c.r + h) - lawPotential(c.law, c.r - h)) / (2 * h);
  const float force = stepForce(c);
  EXPECT_NEAR(-slope, force, 1e-6 + 1e-6 * std::fabs(force))
      << "step force " << force;
}

TEST_P(PotentialLawTest, EnergiesGiveThePairThatPotential) {
  const PairCase &c = GetParam();
  const auto state = pairState(c, c.r);
  const physik::Energies e = physik::computeEnergies(*state);
  const double expected = lawPotential(c.law, c.r);
  EXPECT_EQ(e.kinetic, 0);
  EXPECT_EQ(e.spring, c.law == Law::spring ? float(expected) : 0.0f);
  EXPECT_EQ(e.pair, c.law == Law::spring ? 0.0f : float(expected));
  EXPECT_EQ(e.total, float(expected));
  if (c.law == Law::attractionAndRepulsion) {
    EXPECT_EQ(e.attraction, float(attractionAt(c.r)));
    EXPECT_EQ(e.repulsion, float(repulsionAt(c.r)));
  } else {
    EXPECT_EQ(e.attraction, 0);
  }
}

constexpr PairCase spring{.name = "Spring",
                          .law = Law::spring,
                          .bonded = true,
                          .kindA = faceCentreKind,
                          .kindB = faceCentreKind};
constexpr PairCase shellSpring{.name = "ShellSpringMode2",
                               .law = Law::spring,
                               .bonded = true,
                               .mode = physik::AttractionMode::allPairs};
constexpr PairCase attracting{.name = "AttractionMode2",
                              .law = Law::attractionAndRepulsion,
                              .mode = physik::AttractionMode::allPairs};
constexpr PairCase markedPair{.name = "AttractionMode1BothMarked",
                              .law = Law::attractionAndRepulsion,
                              .mode = physik::AttractionMode::markedPairs,
                              .markA = true,
                              .markB = true};
constexpr PairCase repelling{.name = "RepulsionMode0", .law = Law::repulsion};
constexpr PairCase oneMarked{.name = "RepulsionMode1OneMarked",
                             .law = Law::repulsion,
                             .mode = physik::AttractionMode::markedPairs,
                             .markA = true};
constexpr PairCase mixedKinds{.name = "NoneShellAndFaceCentre",
                              .law = Law::none,
                              .kindB = faceCentreKind,
                              .mode = physik::AttractionMode::allPairs};
constexpr PairCase faceCentres{.name = "NoneTwoFaceCentres",
                               .law = Law::none,
                               .kindA = faceCentreKind,
                               .kindB = faceCentreKind,
                               .mode = physik::AttractionMode::allPairs};

PairCase at(PairCase c, float r) {
  c.r = r;
  return c;
}

std::vector<PairCase> cases() {
  std::vector<PairCase> all;
  for (const float r :
       {0.5f, 8.0f, 30.0f, 44.99f, 45.0f, 45.01f, 60.0f, 300.0f})
    all.push_back(at(spring, r));
  for (const float r : {8.0f, 9.01f, 10.01f, 44.99f, 45.01f})
    all.push_back(at(shellSpring, r));
  for (const PairCase &c : {attracting, markedPair})
    for (const float r : {0.5f, 5.0f, 8.99f, 9.01f, 9.5f, 9.99f, 10.01f, 20.0f,
                          30.0f, 49.99f, 50.01f, 80.0f})
      all.push_back(at(c, r));
  for (const PairCase &c : {repelling, oneMarked})
    for (const float r :
         {0.5f, 5.0f, 8.99f, 9.01f, 9.5f, 9.99f, 10.01f, 30.0f, 80.0f})
      all.push_back(at(c, r));
  for (const PairCase &c : {mixedKinds, faceCentres})
    for (const float r : {0.5f, 9.5f, 30.0f})
      all.push_back(at(c, r));
  return all;
}

std::string caseName(const testing::TestParamInfo<PairCase> &info) {
  char r[32];
  std::snprintf(r, sizeof r, "%g", double(info.param.r));
  std::string name = std::string(info.param.name) + "At" + r;
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(PairDistances, PotentialLawTest,
                         testing::ValuesIn(cases()), caseName);

// Zero at and beyond every outer cut-off; no jump at any branch point, so
// that a pair crossing one neither gains nor loses energy.
TEST(PotentialShapeTest, ZeroAtAndBeyondEveryCutOff) {
  for (const double r : {50.0, 50.001, 60.0, 1e3, 1e30}) {
    EXPECT_EQ(attractionAt(r), 0) << r;
    EXPECT_EQ(repulsionAt(r), 0) << r;
  }
  for (const double r : {10.0, 10.001, 20.0, 1e30})
    EXPECT_EQ(repulsionAt(r), 0) << r;
  EXPECT_EQ(springAt(45), 0);
}

TEST(PotentialShapeTest, ContinuousAtEveryBranchPoint) {
  const double e = 1e-9;
  for (const double b : {9.0, 10.0, 50.0}) {
    EXPECT_NEAR(attractionAt(b - e), attractionAt(b + e), 1e-7) << b;
    EXPECT_NEAR(repulsionAt(b - e), repulsionAt(b + e), 1e-7) << b;
  }
  EXPECT_NEAR(springAt(45 - e), springAt(45 + e), 1e-7);
}

// Below the inner cut the step gives no attraction: the potential stays at
// the bottom of the well it reached at 10, 16000 c / 3 - 20.
TEST(PotentialShapeTest, AttractionIsFlatBelowItsInnerCut) {
  const double bottom = attractionAt(10);
  EXPECT_NEAR(bottom, -40.0 / 3, 1e-5);
  for (const double r : {9.99, 5.0, 0.001})
    EXPECT_EQ(attractionAt(r), bottom) << r;
  EXPECT_NEAR(attractionAt(30), -20.0 / 3, 1e-5);
}

// The step leaves a pair at distance 0 without force; it has no potential.
TEST(PotentialShapeTest, CoincidentPairsHaveNoPotential) {
  for (const PairCase &c : {spring, attracting}) {
    auto state = pairState(c, 0);
    EXPECT_EQ(physik::computeEnergies(*state).total, 0) << c.name;
  }
}

// A coordinate that is not a number (where the step stops) leaves its pairs
// with no pair potential, bonded or not.
TEST(PotentialShapeTest, PairsWithoutADistanceHaveNoPairPotential) {
  for (const PairCase &c : {shellSpring, attracting}) {
    auto state = pairState(c, 20);
    state->particles[2].position.z = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(physik::computeEnergies(*state).pair, 0) << c.name;
  }
}

} // namespace
