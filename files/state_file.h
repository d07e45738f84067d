// The state file: a whole run (particles, springs, triangles, counters,
// flags, the physical parameters, the random generator and the views'
// settings) as JSON, written so that opening it gives back every bit, and
// read by a loader that checks everything before it hands anything out.
#pragma once

#include "files/view_settings.h"
#include "simulation/state.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace files {

inline constexpr std::string_view stateFormatName = "springshell-state";
// The newest version read. A run is written in the oldest version that
// holds it, so that a run of the defaults with no pin and no pull writes
// the text of version 1; version 2 adds the physical parameters, the pins
// and the pull.
inline constexpr int stateFormatVersion = 2;
// Well above the largest state (1000 particles all joined to each other,
// 30 000 triangles: about 6 MB); anything larger is refused unread.
inline constexpr std::size_t largestStateFile = 16u << 20;
// The step count stays below 2^53, where a double still holds every whole
// number (the time of a step is formed in double): at 100 steps a second, a
// run gets there in 2.8 million years. Files, --steps and the step loop
// keep to it.
inline constexpr std::int64_t largestStepCount = (std::int64_t{1} << 53) - 1;

// The file's text. Saving it, opening it and saving again gives the same
// text.
std::string stateFileText(const physik::SimulationState &sim,
                          const ViewSettings &view);

// A run read from a file, in a state object of its own: nothing running is
// touched until the caller swaps it in. Without a run, `error` names the
// file and the first thing wrong with it.
struct LoadedRun {
  std::unique_ptr<physik::SimulationState> sim;
  ViewSettings view;
  std::string error;
  bool ok() const { return sim != nullptr; }
};

// `fileName` only goes into the error message.
LoadedRun parseStateFile(std::string_view text, std::string_view fileName);
LoadedRun readStateFile(const std::string &path);

// Writes the file atomically; returns an empty string or what went wrong.
std::string saveStateFile(const std::string &path,
                          const physik::SimulationState &sim,
                          const ViewSettings &view);

} // namespace files
