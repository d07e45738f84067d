// Where a run starts: the start-up assembly, a shell of another size or a
// state file, then a seed and an attraction mode. The same for the window, the
// headless run and a script.
#pragma once

#include "control/snapshot.h"
#include "files/view_settings.h"
#include "simulation/parameters.h"
#include "simulation/state.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace run {

struct StartOptions {
  // Empty: the start-up assembly, or the shell below.
  std::string stateFile;
  // A shell of the icosahedral family (simulation/shell_generator.h) in
  // place of the start-up assembly; not with a state file.
  std::optional<physik::ShellSize> shell;
  // Seeds the random source after the start is opened.
  std::optional<std::uint32_t> seed;
  // The attraction mode, 0 to 2.
  std::optional<physik::AttractionMode> mode;
  // Parameters set over those of the start (a state file's, else the
  // defaults), in order; the whole set must be valid.
  std::vector<physik::ParameterValue> parameters;
};

// Builds the start-up assembly in a fresh state, with the start-up seed,
// and leaves it paused.
void buildStartUp(physik::SimulationState &sim);
std::unique_ptr<physik::SimulationState> startUpState();
// The same for the shell of a size that fits.
std::unique_ptr<physik::SimulationState> shellState(physik::ShellSize size);

// Puts the shell of a size that fits, as shellState builds it, in place of
// the assembly in `sim`: everything a whole snapshot keeps (particles,
// springs, triangles, counters, random generator, attraction mode, size)
// but the physical parameters, which stay the run's (a period raised for a
// large shell stays raised); paused; the held numbers name nothing, as at
// start-up.
void putShellInPlace(physik::SimulationState &sim, physik::ShellSize size,
                     control::WindowNumbers &numbers);

// How many times as far as the start-up camera's the eye looks from when
// it shows the whole assembly: for a shell of the family that reaches
// farther than the start-up assembly, as many times as it reaches farther,
// so that it shows as large; otherwise 1.
double homeDistanceScale(const physik::SimulationState &sim);
// The start-up camera with its eye that many times as far out.
Vektor::CoordFrame homeCameraFrame(const physik::SimulationState &sim);

// A start read and checked but not yet handed to a run: the state file's
// run or the shell (null for the start-up assembly) and its views, or what
// is wrong in `error`. A program reads it before it opens a window.
struct Start {
  StartOptions options;
  std::unique_ptr<physik::SimulationState> opened;
  files::ViewSettings views;
  // The laws the run starts with: the opened run's, or the defaults, with
  // the options' parameters set.
  physik::ForceLaws laws = physik::standardLaws;
  std::string error;
  // The error is in the options' parameters (a bad value given, as a bad
  // option is), not in the start itself.
  bool badParameters = false;
};
Start readStart(const StartOptions &options);

} // namespace run
