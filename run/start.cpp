#include "run/start.h"

#include "files/state_file.h"
#include "simulation/builder.h"
#include "simulation/random_source.h"

namespace run {

void buildStartUp(physik::SimulationState &sim) {
  sim.random->seed(physik::startUpSeed);
  Vektor::initUnitFrame(sim.unitFrame);
  physik::initSimulation(sim);
}

std::unique_ptr<physik::SimulationState> startUpState() {
  auto sim = std::make_unique<physik::SimulationState>();
  buildStartUp(*sim);
  return sim;
}

Start readStart(const StartOptions &options) {
  Start start;
  start.options = options;
  if (options.stateFile.empty())
    return start;
  files::LoadedRun loaded = files::readStateFile(options.stateFile);
  if (!loaded.ok()) {
    start.error = loaded.error;
    return start;
  }
  start.opened = std::move(loaded.sim);
  start.views = loaded.view;
  return start;
}

} // namespace run
