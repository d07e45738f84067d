// Where a run starts: the start-up assembly, or a state file, then a seed
// and an attraction mode. The same for the window, the headless run and a
// script.
#pragma once

#include "files/view_settings.h"
#include "simulation/state.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace run {

struct StartOptions {
  // Empty: the start-up assembly.
  std::string stateFile;
  // Seeds the random source after the start is opened.
  std::optional<std::uint32_t> seed;
  // The attraction mode, 0 to 2.
  std::optional<physik::AttractionMode> mode;
};

// Builds the start-up assembly in a fresh state, with the start-up seed,
// and leaves it paused.
void buildStartUp(physik::SimulationState &sim);
std::unique_ptr<physik::SimulationState> startUpState();

// A start read and checked but not yet handed to a run: the state file's
// run (null for the start-up assembly) and its views, or what is wrong
// with the file in `error`. A program reads it before it opens a window.
struct Start {
  StartOptions options;
  std::unique_ptr<physik::SimulationState> opened;
  files::ViewSettings views;
  std::string error;
};
Start readStart(const StartOptions &options);

} // namespace run
