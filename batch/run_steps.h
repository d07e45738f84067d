// The loop of a run without a window: N running steps, a kick before every
// K-th, and whatever wants to see each step (the trajectory, and any other
// per-step output) told after it.
#pragma once

#include "simulation/state.h"

#include <cstdint>
#include <span>

namespace batch {

class StepObserver {
public:
  virtual ~StepObserver() = default;
  // After each step that was taken. Returns false to end the run (a write
  // failed).
  virtual bool afterStep(const physik::SimulationState &sim,
                         std::int64_t stepOfRun) = 0;
};

struct StepPlan {
  std::int64_t steps = 0;
  // 0: no kicks; K: a kick before steps K, 2K, ... of the run.
  std::int64_t kickEvery = 0;
};

enum class RunEnd { done, stoppedNonFinite, observerFailed };

// Runs the steps whatever `sim.paused` says and leaves the flag as it was.
// A step that would give a value that is not finite ends the run, which
// then stays paused; telling the user is the caller's.
RunEnd runSteps(physik::SimulationState &sim, const StepPlan &plan,
                std::span<StepObserver *const> observers);

} // namespace batch
