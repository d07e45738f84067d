#include "batch/start_up.h"

#include "simulation/builder.h"
#include "simulation/random_source.h"

namespace batch {

Run startUpRun() {
  Run run;
  run.sim = std::make_unique<physik::SimulationState>();
  physik::SimulationState &sim = *run.sim;
  sim.random->seed(physik::startUpSeed);
  Vektor::initUnitFrame(sim.unitFrame);
  physik::initSimulation(sim, nullptr);
  run.view.cameraFrame = files::startUpCameraFrame(sim.unitFrame);
  run.view.fieldOfView = 80.0f;
  run.view.flatFrame = sim.flatFrame;
  return run;
}

} // namespace batch
