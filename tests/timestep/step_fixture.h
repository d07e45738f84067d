// Small hand-built states for the time step's tests, and the surroundings
// a step talks to: a scripted random source.
#pragma once

#include "simulation/builder.h"
#include "simulation/random_source.h"
#include "simulation/state.h"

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
  auto state = makeState();
  state->random->seed(physik::startUpSeed);
  Vektor::initUnitFrame(state->unitFrame);
  physik::initSimulation(*state);
  state->paused = false;
  state->attractionMode = mode;
  for (int i = 1; i <= 60; i += 3)
    state->particles[i].marked = true;
  return state;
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

inline bool sameBits(const Vector3 &a, const Vector3 &b) {
  return std::bit_cast<std::uint32_t>(a.x) ==
             std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) ==
             std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

inline bool sameBits(const physik::Particle &a, const physik::Particle &b) {
  return sameBits(a.position, b.position) && sameBits(a.velocity, b.velocity) &&
         a.kind == b.kind && a.duplicate == b.duplicate && a.marked == b.marked;
}

// Hands out the given numbers in turn and counts the draws.
class ScriptedUniform final : public physik::UniformSource {
public:
  explicit ScriptedUniform(std::vector<float> values)
      : values_(std::move(values)) {}
  void seed(std::uint32_t) override {}
  float nextUniform() override {
    const float value = values_[draws % values_.size()];
    ++draws;
    return value;
  }
  std::size_t draws = 0;

private:
  std::vector<float> values_;
};

} // namespace steptest
