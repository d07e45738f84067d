/*
 * Builds the start-up state and its views. The unit frame is set before the camera frame and the
 * flat view, which are derived from it.
 */
#include "batch/start_up.h"

#include "flatview/flat_view.h"
#include "simulation/builder.h"
#include "simulation/random_source.h"

namespace batch {

Run startUpRun() {
  Run run;
  run.sim = std::make_unique<physik::SimulationState>();
  physik::SimulationState &sim = *run.sim;
  sim.random->seed(physik::startUpSeed);
  Vektor::initUnitFrame(sim.unitFrame);
  physik::initSimulation(sim);
  run.view.cameraFrame = files::startUpCameraFrame(sim.unitFrame);
  run.view.fieldOfView = 80.0f;
  // Needed only for its flatFrame; the rest is dropped on return.
  flatview::FlatView flat;
  flatview::initFlatView(flat, sim.unitFrame, nullptr);
  run.view.flatFrame = flat.flatFrame;
  return run;
}

} // namespace batch
