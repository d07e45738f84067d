#include "simulation/energy.h"

#include "simulation/force_laws.h"
#include "simulation/pair_offset.h"

namespace physik {

static_assert(float(1 / particleMass) == standardLaws.forceToVelocity);

namespace {

struct Sums {
  double kinetic = 0;
  double spring = 0;
  double attraction = 0;
  double repulsion = 0;
};

double squaredSpeed(const Particle &p) {
  const Vektor::Vector3 &v = p.velocity;
  return double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z;
}

// The potentials of the pairs of particle i with j > i, in the step's order
// and with its distances and its choice of laws.
void addPairsOf(const SimulationState &state, int i, Sums &sums) {
  const ForceLaws &laws = standardLaws;
  const Particle &a = state.particles[i];
  const auto &bondRow = state.bonds[i];
  const bool aShell = a.kind == shellKind;
  for (int j = i + 1; j <= state.particleCount; ++j) {
    const Particle &b = state.particles[j];
    const bool bonded = bondRow[j];
    if (!bonded && !(aShell && b.kind == shellKind))
      continue;
    const float squared =
        offsetSquaredLength(wrappedOffset(a.position, b.position));
    const bool attracting =
        !bonded && attracts(state.attractionMode, a.marked, b.marked);
    // Beyond reach an unbonded pair has no potential; nor has one whose
    // distance is not a number.
    if (!bonded && !(squared < shellPairReachSquared(laws, attracting)))
      continue;
    const float r = pairDistance(squared);
    if (r == 0)
      continue;
    if (bonded) {
      sums.spring += springPotential(laws.spring, r);
    } else {
      sums.repulsion += repulsionPotential(laws.repulsion, r);
      if (attracting)
        sums.attraction += attractionPotential(laws.attraction, r);
    }
  }
}

} // namespace

Energies computeEnergies(const SimulationState &state) {
  Sums sums;
  for (int i = 1; i <= state.particleCount; ++i)
    sums.kinetic += squaredSpeed(state.particles[i]);
  sums.kinetic *= 0.5 * particleMass;
  for (int i = 1; i < state.particleCount; ++i)
    addPairsOf(state, i, sums);
  const double pair = sums.attraction + sums.repulsion;
  Energies e;
  e.kinetic = float(sums.kinetic);
  e.spring = float(sums.spring);
  e.attraction = float(sums.attraction);
  e.repulsion = float(sums.repulsion);
  e.pair = float(pair);
  e.total = float(sums.kinetic + sums.spring + pair);
  return e;
}

} // namespace physik
