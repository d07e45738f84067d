// The headless run: start from the start-up assembly or a state file, run
// the steps, write what was asked, and say how it went in the exit code.
// A short loop over a Run.
#pragma once

#include "files/view_settings.h"
#include "run/pull_script.h"
#include "run/start.h"
#include "simulation/state.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace run {

// The program's exit codes; every failure also writes one line on stderr.
enum ExitCode : int {
  exitDone = 0,
  exitBadUsage = 2,
  exitBadInput = 3,
  exitWriteFailed = 4,
  // The run stopped early at a step that would have given a value that is
  // not finite, or before a row of an output that would hold one (what was
  // asked is still written, from the last good step).
  exitStoppedNonFinite = 5,
  // A stop signal ended the run: this plus the signal's number; the
  // program then ends as the signal would (run::endAsBy).
  exitBySignal = 128,
};

struct StepPlan {
  std::int64_t steps = 0;
  // 0: no kicks; K: a kick before steps K, 2K, ... of the run.
  std::int64_t kickEvery = 0;
};

struct HeadlessOptions {
  StartOptions start;
  StepPlan plan;
  std::string saveFile;
  std::string trajectoryFile;
  // A frame at the start and after every K-th step of the run.
  std::int64_t trajectoryEvery = 1;
  std::string screenshotFile;
  // One CSV row of the energies at the start and after every step.
  std::string energiesFile;
  // No progress line on stderr, even when it is a terminal.
  bool quiet = false;
  // A movie of the 3-D view: a frame at the start and after every K-th step
  // of the run, shown at this rate.
  std::string movieFile;
  std::int64_t movieEvery = 1;
  std::int32_t movieFramesPerSecond = 30;
  // Particles pinned before the first step, and pulls along the run (see
  // run/pull_script.h); the pull's log as CSV (run/pull_log.h).
  std::vector<std::int32_t> pins;
  std::vector<ScriptedPull> pulls;
  std::string pullLogFile;
};

// Draws the 3-D view of a run as the window would: as PNG, or as the
// pixels of a movie's frame.
class Screenshooter {
public:
  virtual ~Screenshooter() = default;
  // Returns an empty string or what went wrong.
  virtual std::string writeScreenshot(const physik::SimulationState &sim,
                                      const files::ViewSettings &view,
                                      const std::string &path) = 0;
  // The same frame as the screenshot's: red, green, blue, rows from the
  // top, width() × height(); `rgb` stays valid until the next call.
  virtual std::string drawFrame(const physik::SimulationState &sim,
                                const files::ViewSettings &view,
                                std::span<const std::uint8_t> &rgb) = 0;
  virtual std::int32_t width() const = 0;
  virtual std::int32_t height() const = 0;
};

// `shooter` may be null when no screenshot is asked for. Every output is
// checked before the first step; a run that fails removes what it wrote.
// SIGINT, SIGTERM and SIGHUP end the run after the step they come in, with
// its outputs closed as whole files.
int runHeadless(const HeadlessOptions &options, Screenshooter *shooter,
                std::ostream &err);

} // namespace run
