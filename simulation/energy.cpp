#include "simulation/energy.h"

#include "simulation/pair_offset.h"

#include <cmath>
#include <initializer_list>

namespace physik {

namespace {

// The sums the energies are rounded from.
struct EnergySums {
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
void addPairsOf(const SimulationState &state, int i, EnergySums &sums) {
  const ForceLaws &laws = state.laws;
  const Wrap wrap = wrapOf(laws.wrapPeriod);
  const Particle &a = state.particles[i];
  const auto &bondRow = state.bonds[i];
  const bool aShell = a.kind == shellKind;
  for (int j = i + 1; j <= state.particleCount; ++j) {
    const Particle &b = state.particles[j];
    const bool bonded = bondRow[j];
    if (!bonded && !(aShell && b.kind == shellKind))
      continue;
    const float squared =
        offsetSquaredLength(wrappedOffset(a.position, b.position, wrap));
    const bool attracting =
        !bonded && attracts(state.attractionMode, a.marked, b.marked);
    // Spares the root of the far pairs, which are most.
    if (!bonded && !(squared < shellPairReachSquared(laws, attracting)))
      continue;
    const float r = pairDistance(squared);
    // Coincident particles have no force between them, nor potential.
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

// 0.5 m |v|^2 over the live particles, in order of index.
double kineticEnergy(const SimulationState &state) {
  double sum = 0;
  for (int i = 1; i <= state.particleCount; ++i)
    sum += squaredSpeed(state.particles[i]);
  return 0.5 * state.laws.mass * sum;
}

Energies roundedEnergies(const EnergySums &sums) {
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

} // namespace

bool allFinite(const Energies &e) {
  for (const float value :
       {e.kinetic, e.spring, e.attraction, e.repulsion, e.pair, e.total})
    if (!std::isfinite(value))
      return false;
  return true;
}

Energies computeEnergies(const SimulationState &state) {
  EnergySums sums;
  sums.kinetic = kineticEnergy(state);
  for (int i = 1; i < state.particleCount; ++i)
    addPairsOf(state, i, sums);
  return roundedEnergies(sums);
}

} // namespace physik
