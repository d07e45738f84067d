// The trajectory as a per-step output of a run: a frame after every K-th
// step of the run.
#pragma once

#include "batch/run_steps.h"
#include "files/trajectory.h"

namespace batch {

class TrajectoryRecorder final : public StepObserver {
public:
  TrajectoryRecorder(files::TrajectoryWriter &writer, std::int64_t every)
      : writer_(writer), every_(every) {}
  bool afterStep(const physik::SimulationState &sim,
                 std::int64_t stepOfRun) override {
    return stepOfRun % every_ != 0 || writer_.writeFrame(sim);
  }

private:
  files::TrajectoryWriter &writer_;
  std::int64_t every_;
};

} // namespace batch
