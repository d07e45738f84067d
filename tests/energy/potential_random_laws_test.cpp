// The potentials follow any valid parameter set: for random valid sets of
// laws, at random distances away from the branch points, the negative
// numerical derivative of each pair's potential is the force the real step
// applies with those laws, and the energies give the pair that potential.
#include "simulation/energy.h"
#include "simulation/parameters.h"
#include "simulation/time_step.h"
#include "tests/timestep/step_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using namespace steptest;
using physik::ForceLaws;

// A valid set with every law away from the standard one.
ForceLaws randomLaws(std::mt19937 &random) {
  // Every call advances the generator, so adding, removing or reordering draws changes all the
  // sets that follow.
  const auto in = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  ForceLaws laws;
  laws.spring.restLength = in(20, 60);
  laws.spring.overall = in(0.05, 0.5);
  laws.spring.stretchFactor = -in(0.5, 3);
  laws.spring.compressionFactor = -in(1, 8);
  laws.spring.damping = in(0, 1);
  laws.repulsion.plateau = float(in(4, 9));
  // Each distance is drawn from the one before it, which keeps plateau < onset <= inner cut <
  // range. The range comes to at most 9 + 3 + 5 + 60 = 77.
  laws.repulsion.onset = float(laws.repulsion.plateau + in(0.5, 3));
  laws.repulsion.slope = in(0.1, 3);
  laws.attraction.innerCut = float(laws.repulsion.onset + in(0, 5));
  laws.attraction.range = float(laws.attraction.innerCut + in(10, 60));
  laws.attraction.wellCentre =
      float(in(laws.attraction.innerCut, laws.attraction.range));
  laws.attraction.curvature = float(in(0, 0.004));
  laws.attraction.depth = in(0, 2);
  laws.attraction.cap = 100;
  laws.mass = in(0.5, 10);
  // More than twice the range, so that half a period still exceeds the attraction's reach.
  laws.wrapPeriod = float(in(2 * laws.attraction.range + 10, 2000));
  return laws;
}

struct Pair {
  bool bonded;
  physik::AttractionMode mode;
};

// Two particles at rest, r apart along z.
std::unique_ptr<SimulationState> pairState(const ForceLaws &laws,
                                           const Pair &pair, float r) {
  // The new state numbers the two particles 1 and 2; the bond here and the force read in the test
  // rely on that.
  auto state = makeState();
  state->laws = laws;
  addParticle(*state, {0, 0, 0}, physik::shellKind);
  addParticle(*state, {0, 0, r}, physik::shellKind);
  if (pair.bonded)
    bond(*state, 1, 2);
  state->attractionMode = pair.mode;
  return state;
}

// A bonded pair has its spring and nothing else. An unbonded one always has the repulsion, and the
// attraction only in allPairs; markedPairs is not covered, and no pair below uses it.
double potential(const ForceLaws &laws, const Pair &pair, double r) {
  if (pair.bonded)
    return physik::springPotential(laws.spring, r);
  double u = physik::repulsionPotential(laws.repulsion, r);
  if (pair.mode == physik::AttractionMode::allPairs)
    u += physik::attractionPotential(laws.attraction, r);
  return u;
}

// The margin of 1e-3 is far wider than the 1e-6 step of the derivative, so both of its samples
// fall on the same branch. All five points are checked, even those that do not concern the pair.
bool nearABranch(const ForceLaws &laws, double r) {
  for (const double b :
       {laws.spring.restLength, double(laws.repulsion.plateau),
        double(laws.repulsion.onset), double(laws.attraction.innerCut),
        double(laws.attraction.range)})
    if (std::fabs(r - b) < 1e-3)
      return true;
  return false;
}

TEST(PotentialRandomLawsTest, NegativeSlopeIsTheStepsForce) {
  // The fixed seed makes a failing set come up again on the next run.
  std::mt19937 random(20270102);
  const Pair pairs[] = {{true, physik::AttractionMode::none},
                        {false, physik::AttractionMode::none},
                        {false, physik::AttractionMode::allPairs}};
  for (int set = 0; set < 50; ++set) {
    const ForceLaws laws = randomLaws(random);
    ASSERT_FALSE(physik::validateLaws(laws).has_value())
        << physik::validateLaws(laws)->message;
    for (const Pair &pair : pairs)
      for (int sample = 0; sample < 20; ++sample) {
        // Reaches 104, beyond the largest possible range of 77, so pairs without any pair force
        // are sampled too.
        const float r = float(
            std::uniform_real_distribution<double>(0.5, 1.3 * 80)(random));
        if (nearABranch(laws, r))
          continue;
        auto state = pairState(laws, pair, r);
        // Taken before the step, while the particles are at rest and the total is the potential
        // alone.
        const physik::Energies e = physik::computeEnergies(*state);
        const double u = potential(laws, pair, r);
        EXPECT_EQ(e.total, float(u));
        physik::stepSimulation(*state);
        const float force = state->forces[2].z;
        // The difference is formed in double: near r = 100 neighbouring floats are about 7.6e-6
        // apart, more than this step.
        const double h = 1e-6;
        const double slope =
            (potential(laws, pair, r + h) - potential(laws, pair, r - h)) /
            (2 * h);
        EXPECT_NEAR(-slope, force, 1e-6 + 1e-5 * std::fabs(force))
            << "set " << set << ", bonded " << pair.bonded << ", mode "
            << int(pair.mode) << ", r = " << r;
      }
  }
}

// The kinetic energy takes the laws' mass.
TEST(PotentialRandomLawsTest, KineticEnergyTakesTheMass) {
  auto state = makeState();
  state->laws.mass = 4;
  addParticle(*state, {0, 0, 0}, physik::faceCentreKind, {1, 2, 2});
  // The squared speed is 1 + 4 + 4 = 9, which makes the energy 18.
  EXPECT_EQ(physik::computeEnergies(*state).kinetic, 0.5f * 4 * 9);
}

} // namespace
