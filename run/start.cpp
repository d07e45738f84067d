/*
 * Builds the states a run can start from and checks the options before a run is touched. readStart
 * lets openStart choose between shell, state file and start-up assembly, then sets the parameters
 * over the laws of that choice. Errors travel in the returned Start, whose null `opened` without
 * an error means the start-up assembly.
 */
#include "run/start.h"

#include "files/state_file.h"
#include "simulation/builder.h"
#include "simulation/random_source.h"
#include "simulation/shell_generator.h"

#include <algorithm>

namespace run {

void buildStartUp(physik::SimulationState &sim) {
  // Seeding comes before the build, so whatever the build draws is the same each time.
  sim.random->seed(physik::startUpSeed);
  Vektor::initUnitFrame(sim.unitFrame);
  physik::initSimulation(sim);
}

std::unique_ptr<physik::SimulationState> startUpState() {
  auto sim = std::make_unique<physik::SimulationState>();
  buildStartUp(*sim);
  return sim;
}

std::unique_ptr<physik::SimulationState> shellState(physik::ShellSize size) {
  auto sim = std::make_unique<physik::SimulationState>();
  sim->random->seed(physik::startUpSeed);
  Vektor::initUnitFrame(sim->unitFrame);
  physik::buildShell(*sim, size);
  return sim;
}

void putShellInPlace(physik::SimulationState &sim, physik::ShellSize size,
                     control::WindowNumbers &numbers) {
  control::Snapshot shell;
  // The laws are set aside because restoring the shell's snapshot replaces them. The shell is
  // built in a state of its own, and `sim` stays untouched until it is complete.
  const physik::ForceLaws laws = sim.laws;
  control::takeSnapshot(*shellState(size), control::WindowNumbers{}, shell);
  control::restoreSnapshot(shell, sim, numbers);
  sim.laws = laws;
  sim.paused = true;
}

double homeDistanceScale(const physik::SimulationState &sim) {
  if (sim.shellSize == physik::ShellSize{})
    return 1;
  float reach = 0;
  for (int i = 1; i <= sim.particleCount; ++i)
    reach = std::max(reach, Vektor::vectorLength(Vektor::vectorFromTo(
                                view::lookTarget, sim.particles[i].position)));
  // An assembly reaching 1.5 times as far as the start-up one gives 1.5; one reaching 0.8 times as
  // far, or an empty one, gives 1.
  return std::max(1.0, double(reach) / view::startUpAssemblyReach);
}

Vektor::CoordFrame homeCameraFrame(const physik::SimulationState &sim) {
  return view::framingCameraFrame(view::startUpCameraFrame(sim.unitFrame),
                                  homeDistanceScale(sim));
}

namespace {

Start openStart(const StartOptions &options) {
  Start start;
  start.options = options;
  if (options.shell) {
    if (!options.stateFile.empty()) {
      start.error = "a state file and a shell size cannot both be the start";
      return start;
    }
    if (const std::string problem = physik::shellSizeProblem(*options.shell);
        !problem.empty()) {
      start.error = problem;
      return start;
    }
    start.opened = shellState(*options.shell);
    start.views = files::startUpViews(start.opened->unitFrame);
    start.views.cameraFrame = homeCameraFrame(*start.opened);
    return start;
  }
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

} // namespace

Start readStart(const StartOptions &options) {
  Start start = openStart(options);
  if (!start.error.empty())
    return start;
  if (start.opened != nullptr)
    start.laws = start.opened->laws;
  if (const auto invalid =
          physik::applyParameters(start.laws, options.parameters)) {
    // Dropping the opened state leaves no half-checked start behind the error.
    start.opened.reset();
    start.error = invalid->message;
    start.badParameters = true;
    return start;
  }
  // Keeps the opened state and `laws` in agreement, whichever of them is read.
  if (start.opened != nullptr)
    start.opened->laws = start.laws;
  return start;
}

} // namespace run
