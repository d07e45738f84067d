// The headless run: start from the start-up assembly or a state file, run
// the steps, write what was asked, and say how it went in the exit code.
#pragma once

#include "batch/run_steps.h"
#include "batch/start_up.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace batch {

// The program's exit codes; every failure also writes one line on stderr.
enum ExitCode : int {
  exitDone = 0,
  exitBadUsage = 2,
  exitBadInput = 3,
  exitWriteFailed = 4,
  // The run stopped early at a step that would have given a value that is
  // not finite (what was asked is still written, from the last good step).
  exitStoppedNonFinite = 5,
};

// Where a run starts, for the window as for the headless run.
struct StartOptions {
  // Empty: the start-up assembly.
  std::string stateFile;
  // Seeds the random source after the start is opened.
  std::optional<std::uint32_t> seed;
  // The attraction mode, 0 to 2.
  std::optional<physik::AttractionMode> mode;
};

struct BatchOptions {
  StartOptions start;
  StepPlan plan;
  std::string saveFile;
  std::string trajectoryFile;
  // A frame at the start and after every K-th step of the run.
  std::int64_t trajectoryEvery = 1;
  std::string screenshotFile;
  // One CSV row of the energies at the start and after every step.
  std::string energiesFile;
};

// Draws the 3-D view of a run as the window would and writes it as PNG.
class Screenshooter {
public:
  virtual ~Screenshooter() = default;
  // Returns an empty string or what went wrong.
  virtual std::string writeScreenshot(const physik::SimulationState &sim,
                                      const files::ViewSettings &view,
                                      const std::string &path) = 0;
};

// The run the options start from; without a run, `error` says why (a state
// file that cannot be opened or is not valid).
struct StartResult {
  Run run;
  std::string error;
};
StartResult openStart(const StartOptions &options);

// `shooter` may be null when no screenshot is asked for.
int runBatch(const BatchOptions &options, Screenshooter *shooter,
             std::ostream &err);

} // namespace batch
