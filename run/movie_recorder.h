// The movie as an output of a run: the 3-D view drawn as the screenshot
// draws it, one frame each time the run asks for one.
#pragma once

#include "files/movie_writer.h"
#include "run/headless_run.h"

namespace run {

class MovieRecorder {
public:
  explicit MovieRecorder(Screenshooter &drawer) : drawer_(drawer) {}
  // Starts the movie and writes the frame of `sim` as its first. Returns an
  // empty string or what went wrong.
  std::string open(const std::string &path, std::int32_t framesPerSecond,
                   const physik::SimulationState &sim,
                   const files::ViewSettings &view);
  bool isOpen() const { return writer_.isOpen(); }
  // One more frame; an empty string or what went wrong (the movie is then
  // closed).
  std::string writeFrame(const physik::SimulationState &sim,
                         const files::ViewSettings &view);
  // Finishes the file; returns an empty string or what went wrong.
  std::string close() { return writer_.close(); }

private:
  Screenshooter &drawer_;
  files::MovieWriter writer_;
};

} // namespace run
