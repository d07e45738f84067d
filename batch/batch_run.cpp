/*
 * Carries out one headless run from options to exit code. openStart yields the state and the view,
 * runBatch opens the requested per-step files and registers them as observers, runSteps drives
 * them, and the files are closed before the state file and the screenshot are written. The first
 * failed write returns exitWriteFailed, so later outputs are not attempted.
 */
#include "batch/batch_run.h"

#include "batch/energy_recorder.h"
#include "batch/trajectory_recorder.h"
#include "files/state_file.h"
#include "files/trajectory.h"
#include "simulation/time_step.h"

#include <array>
#include <string_view>

namespace batch {

namespace {

void say(std::ostream &err, std::string_view line) {
  err << "springshell: " << line << '\n';
}

} // namespace

StartResult openStart(const StartOptions &options) {
  StartResult result;
  if (options.stateFile.empty()) {
    result.run = startUpRun();
  } else {
    files::LoadedRun loaded = files::readStateFile(options.stateFile);
    if (!loaded.ok()) {
      result.error = loaded.error;
      return result;
    }
    // Moved in only after the check above, so a failed load leaves run.sim null; callers must look
    // at error before they dereference it.
    result.run.sim = std::move(loaded.sim);
    result.run.view = loaded.view;
  }
  physik::SimulationState &sim = *result.run.sim;
  // Tests presence, not value: a seed of 0 is still applied.
  if (options.seed)
    sim.random->seed(*options.seed);
  if (options.mode)
    sim.attractionMode = *options.mode;
  return result;
}

int runBatch(const BatchOptions &options, Screenshooter *shooter,
             std::ostream &err) {
  StartResult start = openStart(options.start);
  if (!start.error.empty()) {
    say(err, start.error);
    return exitBadInput;
  }
  physik::SimulationState &sim = *start.run.sim;

  files::TrajectoryWriter trajectory;
  TrajectoryRecorder recorder(trajectory, options.trajectoryEvery);
  EnergyRecorder energies;
  std::array<StepObserver *, 2> observers{};
  std::size_t observerCount = 0;
  if (!options.trajectoryFile.empty()) {
    if (const std::string error = trajectory.open(options.trajectoryFile);
        !error.empty()) {
      say(err, error);
      return exitWriteFailed;
    }
    // The starting frame is written here because the observers are first called after step 1.
    if (!trajectory.writeFrame(sim)) {
      say(err, trajectory.error());
      return exitWriteFailed;
    }
    observers[observerCount++] = &recorder;
  }
  if (!options.energiesFile.empty()) {
    if (const std::string error = energies.open(options.energiesFile, sim);
        !error.empty()) {
      say(err, error);
      return exitWriteFailed;
    }
    observers[observerCount++] = &energies;
  }

  const RunEnd end =
      runSteps(sim, options.plan,
               std::span<StepObserver *const>(observers.data(), observerCount));
  // No return here: the outputs below are still finished, and a failed write among them turns the
  // exit code from 5 into 4.
  if (end == RunEnd::stoppedNonFinite)
    say(err, physik::nonFiniteStopMessage);
  if (end == RunEnd::observerFailed) {
    // EnergyRecorder::error() returns its message whether or not anything failed, so the
    // trajectory's error has to be asked first.
    say(err,
        !trajectory.error().empty() ? trajectory.error() : energies.error());
    return exitWriteFailed;
  }
  if (energies.isOpen())
    if (const std::string error = energies.close(); !error.empty()) {
      say(err, error);
      return exitWriteFailed;
    }
  if (trajectory.isOpen())
    if (const std::string error = trajectory.close(); !error.empty()) {
      say(err, error);
      return exitWriteFailed;
    }

  if (!options.saveFile.empty())
    if (const std::string error =
            files::saveStateFile(options.saveFile, sim, start.run.view);
        !error.empty()) {
      say(err, error);
      return exitWriteFailed;
    }
  if (!options.screenshotFile.empty() && shooter != nullptr)
    if (const std::string error = shooter->writeScreenshot(
            sim, start.run.view, options.screenshotFile);
        !error.empty()) {
      say(err, error);
      return exitWriteFailed;
    }
  return end == RunEnd::stoppedNonFinite ? exitStoppedNonFinite : exitDone;
}

} // namespace batch
