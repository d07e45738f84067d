/*
 * Steps the simulation with its pause flag lifted and tells the observers in order; the first to
 * return false ends the run, so later ones miss that step.
 */
#include "batch/run_steps.h"

#include "simulation/time_step.h"

namespace batch {

RunEnd runSteps(physik::SimulationState &sim, const StepPlan &plan,
                std::span<StepObserver *const> observers) {
  const bool pausedBefore = sim.paused;
  sim.paused = false;
  for (std::int64_t k = 1; k <= plan.steps; ++k) {
    // The test for 0 guards the modulo; with kickEvery 4 and 10 steps, kicks come before steps 4
    // and 8.
    if (plan.kickEvery > 0 && k % plan.kickEvery == 0)
      physik::requestShake(sim);
    if (physik::stepSimulation(sim) == physik::StepOutcome::stoppedNonFinite)
      return RunEnd::stoppedNonFinite;
    for (StepObserver *observer : observers)
      if (!observer->afterStep(sim, k)) {
        sim.paused = pausedBefore;
        return RunEnd::observerFailed;
      }
  }
  sim.paused = pausedBefore;
  return RunEnd::done;
}

} // namespace batch
