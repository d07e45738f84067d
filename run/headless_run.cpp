#include "run/headless_run.h"

#include "control/steady_time.h"
#include "files/output_paths.h"
#include "files/state_file.h"
#include "run/progress_line.h"
#include "run/pull_log.h"
#include "run/run.h"
#include "run/stop_signals.h"
#include "simulation/time_step.h"

#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// The outputs of the run, checked before the first step: none may be the
// state file the run starts from or another output, and the two written at
// the end must be files that can be replaced (the trajectory and the
// energies and the pull's log are created before the first step; they may also
// be a pipe or a device). Returns an exit code, exitDone when all is well.
int checkOutputs(const HeadlessOptions &options, std::ostream &err) {
  std::vector<files::NamedOutput> outputs;
  for (const auto &[option, path] :
       {std::pair{"save", &options.saveFile},
        std::pair{"trajectory", &options.trajectoryFile},
        std::pair{"screenshot", &options.screenshotFile},
        std::pair{"energies", &options.energiesFile},
        std::pair{"movie", &options.movieFile},
        std::pair{"pull-log", &options.pullLogFile}})
    if (!path->empty())
      outputs.push_back({option, *path});
  if (failed(err, files::sameFileProblem(options.start.stateFile, outputs)))
    return exitBadUsage;
  for (const std::string *path : {&options.saveFile, &options.screenshotFile}) {
    if (path->empty())
      continue;
    std::string error;
    const std::string target = files::resolveWriteTarget(*path, error);
    if (error.empty())
      error = files::writeTargetProblem(target, *path);
    if (failed(err, error))
      return exitWriteFailed;
  }
  return exitDone;
}

// The regular files the run has written so far, removed when the run
// fails, so that a failed run leaves no output at all (a pipe or a device
// is left alone).
class WrittenOutputs {
public:
  void add(const std::string &path) {
    std::string error;
    const std::string target = files::resolveWriteTarget(path, error);
    if (!target.empty())
      targets_.push_back(target);
  }
  void removeAll() {
    for (const std::string &target : targets_) {
      struct stat info {};
      if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        ::unlink(target.c_str());
    }
    targets_.clear();
  }

private:
  std::vector<std::string> targets_;
};

} // namespace

int runHeadless(const HeadlessOptions &options, Screenshooter *shooter,
                std::ostream &err) {
  // Held back from the start; asked for after every step.
  run::StopSignals signals;
  physik::NoMessages messages;
  Run run(messages);
  Start start = readStart(options.start);
  if (failed(err, start.error))
    return start.badParameters ? exitBadUsage : exitBadInput;
  run.begin(std::move(start));
  const std::int64_t stepCount = run.state().stepCount;
  if (options.plan.steps > files::largestStepCount - stepCount) {
    say(err, "--steps " + std::to_string(options.plan.steps) +
                 " would take the step count of " + std::to_string(stepCount) +
                 " beyond " + std::to_string(files::largestStepCount));
    return exitBadUsage;
  }
  if (failed(err, heldParticlesProblem(options.pins, options.pulls,
                                       run.state().particleCount)))
    return exitBadUsage;
  if (const int code = checkOutputs(options, err); code != exitDone)
    return code;
  for (const std::int32_t pin : options.pins)
    run.setPinned(pin, true);
  WrittenOutputs written;
  const auto fails = [&](const std::string &error) {
    if (!failed(err, error))
      return false;
    written.removeAll();
    return true;
  };

  // The first row beyond the range of a float stops the run before it, as
  // a step that would not be finite does; the outputs opened so far are
  // closed whole and the others still opened, so that each holds what came
  // before.
  std::string beyondFloat;
  // False, said and cleaned up, for a failed write.
  const auto wrote = [&](Row row) {
    if (row.kind == Row::failed)
      return !fails(row.message);
    if (row.kind == Row::beyondFloat && beyondFloat.empty())
      beyondFloat = std::move(row.message);
    return true;
  };
  const bool trajectory = !options.trajectoryFile.empty();
  const bool energies = !options.energiesFile.empty();
  if (trajectory) {
    written.add(options.trajectoryFile);
    if (fails(run.startTrajectory(options.trajectoryFile)))
      return exitWriteFailed;
  }
  if (energies) {
    written.add(options.energiesFile);
    if (!wrote(run.startEnergies(options.energiesFile)))
      return exitWriteFailed;
  }
  const bool pullLog = !options.pullLogFile.empty();
  PullLog pullRows;
  if (pullLog) {
    written.add(options.pullLogFile);
    if (fails(pullRows.open(options.pullLogFile)) ||
        (beyondFloat.empty() && !wrote(pullRows.writeRow(run.state()))))
      return exitWriteFailed;
  }
  const bool movie = !options.movieFile.empty();
  if (movie) {
    if (shooter == nullptr) {
      fails(options.movieFile + ": cannot draw the frames of a movie here");
      return exitWriteFailed;
    }
    written.add(options.movieFile);
    if (fails(run.startMovie(options.movieFile, options.movieFramesPerSecond,
                             *shooter)))
      return exitWriteFailed;
  }

  const control::SteadyTime clock;
  ProgressLine progress(STDERR_FILENO, options.plan.steps, clock);
  bool stopped = false;
  int signal = 0;
  for (std::int64_t k = 1;
       k <= options.plan.steps && signal == 0 && beyondFloat.empty(); ++k) {
    if (options.plan.kickEvery > 0 && k % options.plan.kickEvery == 0)
      run.kick();
    // The row of the state as a pull takes hold: no force yet.
    if (takeHoldForStep(run, options.pulls, k) && pullLog &&
        !wrote(pullRows.writeRow(run.state()))) {
      progress.finish();
      return exitWriteFailed;
    }
    if (!beyondFloat.empty())
      break;
    moveAnchorForStep(run, options.pulls, k);
    if (run.step() == physik::StepOutcome::stoppedNonFinite) {
      progress.finish();
      say(err, stoppedNonFiniteMessage);
      stopped = true;
      break;
    }
    // The rows of the state after the step, each output in turn, until one
    // fails or a row would hold a number beyond the range of a float.
    bool good = !energies || wrote(run.recordEnergies());
    std::string error;
    if (good && beyondFloat.empty()) {
      if (trajectory && k % options.trajectoryEvery == 0)
        error = run.recordFrame();
      if (error.empty() && movie && k % options.movieEvery == 0)
        error = run.recordMovieFrame();
      good =
          error.empty() && (!pullLog || wrote(pullRows.writeRow(run.state())));
    }
    afterScriptedStep(run, options.pulls, k);
    // A message goes below the progress line, not over it.
    if (!good) {
      progress.finish();
      fails(error);
      return exitWriteFailed;
    }
    if (!options.quiet)
      progress.afterStep(k);
    signal = signals.take();
  }
  progress.finish();
  if (fails(run.stopEnergies()) || fails(run.stopTrajectory()) ||
      fails(run.stopMovie()) || (pullLog && fails(pullRows.close())))
    return exitWriteFailed;
  if (!beyondFloat.empty()) {
    say(err, "The run stopped: " + beyondFloat + ".");
    stopped = true;
  }
  if (signal != 0) {
    // The outputs hold every step up to this one, whole; the state at the
    // end is not saved, nor drawn.
    say(err, std::string("stopped by ") + run::signalName(signal) +
                 " after step " + std::to_string(run.state().stepCount) +
                 (trajectory || energies || movie || pullLog
                      ? "; the outputs so far are closed"
                      : "") +
                 (options.saveFile.empty() && options.screenshotFile.empty()
                      ? ""
                      : "; nothing saved"));
    return exitBySignal + signal;
  }

  if (!options.saveFile.empty()) {
    // A file it replaced is not brought back; a new one goes again.
    struct stat before {};
    const bool isNew = ::stat(options.saveFile.c_str(), &before) != 0;
    if (fails(run.save(options.saveFile)))
      return exitWriteFailed;
    if (isNew)
      written.add(options.saveFile);
  }
  if (!options.screenshotFile.empty() && shooter != nullptr &&
      fails(shooter->writeScreenshot(run.state(), run.views(),
                                     options.screenshotFile)))
    return exitWriteFailed;
  return stopped ? exitStoppedNonFinite : exitDone;
}

} // namespace run
