// Larger tables for tests and benchmarks: a copy of a shell's particles and
// springs appended to a state, shifted, cut short where the table is full.
#pragma once

#include "simulation/state.h"

#include <algorithm>

namespace testsupport {

// Returns how many particles of the shell were copied.
inline int appendShiftedCopy(physik::SimulationState &state,
                             const physik::SimulationState &shell,
                             const Vektor::Vector3 &shift) {
  const int first = state.particleCount;
  const int count = std::min(shell.particleCount, physik::maxParticles - first);
  for (int i = 1; i <= count; ++i) {
    physik::Particle p = shell.particles[i];
    p.position = Vektor::addVectors(p.position, shift);
    state.particles[first + i] = p;
    for (int j = 1; j <= count; ++j)
      state.bonds[first + i][first + j] = shell.bonds[i][j];
  }
  state.particleCount = first + count;
  return count;
}

} // namespace testsupport
