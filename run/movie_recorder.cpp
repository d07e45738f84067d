/*
 * Draws a state through the Screenshooter and passes the pixels to the movie writer, beginning
 * with one frame as part of open.
 */
#include "run/movie_recorder.h"

namespace run {

std::string MovieRecorder::open(const std::string &path,
                                std::int32_t framesPerSecond,
                                const physik::SimulationState &sim,
                                const files::ViewSettings &view) {
  if (std::string failed = writer_.open(
          path, {drawer_.width(), drawer_.height(), framesPerSecond});
      !failed.empty())
    return failed;
  return writeFrame(sim, view);
}

std::string MovieRecorder::writeFrame(const physik::SimulationState &sim,
                                      const files::ViewSettings &view) {
  std::span<const std::uint8_t> rgb;
  if (std::string failed = drawer_.drawFrame(sim, view, rgb); !failed.empty()) {
    // The writer knows nothing of a failed drawing, so it is closed here; the drawing's error is
    // the one returned.
    writer_.close();
    return failed;
  }
  return writer_.writeFrame(rgb) ? std::string() : writer_.error();
}

} // namespace run
