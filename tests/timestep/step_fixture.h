// Small hand-built states for the time step's tests.
#pragma once

#include "simulation/builder.h"
#include "simulation/random_source.h"
#include "simulation/state.h"
#include "tests/support/scripted_uniform.h"
#include "tests/support/start_up_state.h"
#include "tests/support/state_bits.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace steptest {

using physik::SimulationState;
using Vektor::Vector3;

// The state holds a 1000 × 1000 bond matrix: keep it off the stack.
inline std::unique_ptr<SimulationState> makeState() {
  return std::make_unique<SimulationState>();
}

// The start-up assembly from the start-up seed, running in the given mode,
// with marks on every third shell particle so that mode 1 has pairs to
// attract.
inline std::unique_ptr<SimulationState>
runningStartUp(physik::AttractionMode mode) {
  return testsupport::startUpState({.mode = mode, .marks = {1, 60, 3}});
}

inline int addParticle(SimulationState &state, Vector3 position,
                       physik::ParticleKind kind, Vector3 velocity = {}) {
  const int index = ++state.particleCount;
  physik::Particle &p = state.particles[index];
  p.position = position;
  p.velocity = velocity;
  p.kind = kind;
  return index;
}

inline void bond(SimulationState &state, int i, int j) {
  state.bonds[i][j] = true;
  state.bonds[j][i] = true;
}

using testsupport::sameBits;
using testsupport::ScriptedUniform;

} // namespace steptest
