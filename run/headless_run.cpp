#include "run/headless_run.h"

#include "run/run.h"
#include "simulation/time_step.h"

#include <string_view>

namespace run {

namespace {

// Unlike the window, which pauses, the headless run ends here.
constexpr std::string_view stoppedNonFiniteMessage =
    "The run stopped: the next step would have given a particle a position "
    "or a velocity that is not a finite number.";

void say(std::ostream &err, std::string_view line) {
  err << "springshell: " << line << '\n';
}

// Says a failure; false for an empty error.
bool failed(std::ostream &err, const std::string &error) {
  if (error.empty())
    return false;
  say(err, error);
  return true;
}

} // namespace

int runHeadless(const HeadlessOptions &options, Screenshooter *shooter,
                std::ostream &err) {
  physik::NoMessages messages;
  Run run(messages);
  if (failed(err, run.start(options.start)))
    return exitBadInput;
  const bool trajectory = !options.trajectoryFile.empty();
  const bool energies = !options.energiesFile.empty();
  if (trajectory && failed(err, run.startTrajectory(options.trajectoryFile)))
    return exitWriteFailed;
  if (energies && failed(err, run.startEnergies(options.energiesFile)))
    return exitWriteFailed;

  bool stopped = false;
  for (std::int64_t k = 1; k <= options.plan.steps; ++k) {
    if (options.plan.kickEvery > 0 && k % options.plan.kickEvery == 0)
      run.kick();
    if (run.step() == physik::StepOutcome::stoppedNonFinite) {
      say(err, stoppedNonFiniteMessage);
      stopped = true;
      break;
    }
    if (trajectory && k % options.trajectoryEvery == 0 &&
        failed(err, run.recordFrame()))
      return exitWriteFailed;
    if (energies && failed(err, run.recordEnergies()))
      return exitWriteFailed;
  }
  if (failed(err, run.stopEnergies()) || failed(err, run.stopTrajectory()))
    return exitWriteFailed;

  if (!options.saveFile.empty() && failed(err, run.save(options.saveFile)))
    return exitWriteFailed;
  if (!options.screenshotFile.empty() && shooter != nullptr &&
      failed(err, shooter->writeScreenshot(run.state(), run.views(),
                                           options.screenshotFile)))
    return exitWriteFailed;
  return stopped ? exitStoppedNonFinite : exitDone;
}

} // namespace run
