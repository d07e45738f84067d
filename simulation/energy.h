// Energies of the assembly: the kinetic energy of the live particles and the
// potentials whose negative derivatives are the step's own force laws
// (force_laws.h), with the step's damping left out. A diagnostic: the plot
// window asks for them at most once per tick while it is shown; the headless
// run's --energies asks after every step.
//
// Laws. The state's own (state.laws): the figures below are the standard
// ones, and every potential follows the parameters it is given.
//
// Units. One step is one unit of time, and the step turns a force F into a
// change of velocity F / m per step (damping aside, 0.4 F by default), so
// F = m dv/dt with the mass m (laws.mass, 2.5) for every particle, of
// either kind. Energies are then in units of the step's force times its
// unit of length; the figures
// do not depend on the unit of time (with 1 step = 0.01 s, velocities are
// 100 times larger and the mass 10^4 times smaller).
//
// Pairs. For i < j, as the step sees them (the offset wrapped in x and y by
// the laws' period, r its length rounded to a float):
// - bonded (bonds[i][j]), whatever the kinds: the spring, and nothing
//   else;
// - unbonded, both shell particles: the repulsion, and the attraction when
//   the mode makes the pair attract (mode 2, or mode 1 with both marked);
// - any other pair, and a pair at r == 0, which the step leaves without a
//   force: no potential. An unbonded pair whose distance is not a number
//   has no pair potential either.
//
// Potentials (force_laws.h), each 0 at and beyond the law's outer cut-off:
// - spring: U = 0.1 (r - 45)^2 for r > 45 (F = -0.2 (r - 45)),
//           U = 0.5 (r - 45)^2 for r <= 45 (F = -1.0 (r - 45));
//   no cut-off, 0 at the rest length.
// - attraction, F = c (r - 30)^2 - 0.5 for 10 <= r < 50 (c = 0.5 / 400 as a
//   float): U = 0 for r >= 50,
//   U = c/3 ((50 - 30)^3 - (r - 30)^3) - 0.5 (50 - r) for 10 <= r < 50, and
//   below the inner cut, where the step gives no attraction, U stays at its
//   value at 10, 16000 c / 3 - 20 (about -13.33). The cap of 5 never binds:
//   F is at most about 0 within the range.
// - repulsion: U = 0 for r >= 10, U = 0.375 (10 - r)^2 for 9 <= r < 10
//   (F = 0.75 (10 - r)), U = 0.375 + 0.75 (9 - r) below 9 (F = 0.75).
// Kinetic: 0.5 m |v|^2 summed over particles 1 ... particleCount, with the
// velocity as stored (the one that moved the particle in the last step).
#pragma once

#include "simulation/force_laws.h"
#include "simulation/state.h"

namespace physik {

struct Energies {
  float kinetic = 0;
  float spring = 0;
  float attraction = 0;
  float repulsion = 0;
  // attraction + repulsion
  float pair = 0;
  // kinetic + spring + pair
  float total = 0;
  friend bool operator==(const Energies &, const Energies &) = default;
};

// Whether every energy is a finite float: a state far out in the float's
// range (a particle at 1e20, or as fast) has energies beyond it, which
// neither a file nor the plot takes.
bool allFinite(const Energies &energies);

// The energies of the live particles in `state`: each sum is formed in
// double, in order of index (the particles, then the pairs i < j), and
// rounded once. Changes nothing and allocates nothing.
Energies computeEnergies(const SimulationState &state);

} // namespace physik
