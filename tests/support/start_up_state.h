// The start-up assembly set up for a test: its attraction mode, marks,
// steps and kicks, all in the core (no run, no files), in the order a user
// gives them: mode and marks first, then the steps.
#pragma once

#include "simulation/builder.h"
#include "simulation/force_laws.h"
#include "simulation/random_source.h"
#include "simulation/state.h"
#include "simulation/time_step.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace testsupport {

// The core's own run: `steps` running steps with a kick before every
// `kickEvery`-th (0: none), whatever the pause says, which is left as it
// was; a step that would not be finite ends them, paused.
inline void stepWithKicks(physik::SimulationState &sim, std::int64_t steps,
                          std::int64_t kickEvery = 0) {
  const bool paused = sim.paused;
  sim.paused = false;
  for (std::int64_t k = 1; k <= steps; ++k) {
    if (kickEvery > 0 && k % kickEvery == 0)
      physik::requestShake(sim);
    if (physik::stepSimulation(sim) == physik::StepOutcome::stoppedNonFinite)
      return;
  }
  sim.paused = paused;
}

// Particles first, first + stride, ... up to last (and the particle
// count); none while first is 0.
struct MarkedParticles {
  std::int32_t first = 0;
  std::int32_t last = 0;
  std::int32_t stride = 1;
};

struct StartUpSetting {
  physik::AttractionMode mode = physik::AttractionMode::none;
  MarkedParticles marks{};
  // The laws the steps (and the state) go on with.
  physik::ForceLaws laws = physik::standardLaws;
  // Running steps with a kick before every kickEvery-th (0: none), as
  // stepWithKicks takes them.
  std::int64_t steps = 0;
  std::int64_t kickEvery = 0;
  // Whether the state is left running (or paused, as the build leaves it).
  bool running = true;
  // The generator's seed after the build, as a run's seed sets it; none:
  // the start-up seed's sequence goes on.
  std::optional<std::uint32_t> seed{};
  // Where the build's and the steps' messages go; null: nowhere.
  physik::Messages *messages = nullptr;
};

// The start-up assembly from the start-up seed, set as `how` says. The
// state holds a 1000 × 1000 bond matrix: it lives on the heap.
inline std::unique_ptr<physik::SimulationState>
startUpState(const StartUpSetting &how = {}) {
  auto sim = std::make_unique<physik::SimulationState>();
  if (how.messages != nullptr)
    sim->messages = how.messages;
  sim->random->seed(physik::startUpSeed);
  Vektor::initUnitFrame(sim->unitFrame);
  physik::initSimulation(*sim);
  if (how.seed)
    sim->random->seed(*how.seed);
  sim->attractionMode = how.mode;
  sim->laws = how.laws;
  if (how.marks.first > 0)
    for (std::int32_t i = how.marks.first;
         i <= how.marks.last && i <= sim->particleCount; i += how.marks.stride)
      sim->particles[i].marked = true;
  sim->paused = !how.running;
  stepWithKicks(*sim, how.steps, how.kickEvery);
  return sim;
}

} // namespace testsupport
