// What a test reads of a trajectory: each frame's particle count and step,
// in the file's order.
#pragma once

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct FrameHead {
  std::int32_t particles = 0;
  std::int64_t step = 0;
  bool operator==(const FrameHead &) const = default;
};

inline void PrintTo(const FrameHead &frame, std::ostream *out) {
  *out << frame.particles << " particles at step " << frame.step;
}

// The frames of an extended-XYZ text: a count line, then a comment line
// with " step=".
inline std::vector<FrameHead> trajectoryFrames(const std::string &text) {
  std::vector<FrameHead> frames;
  std::istringstream lines(text);
  std::string previous;
  for (std::string line; std::getline(lines, line); previous = line)
    if (const auto at = line.find(" step="); at != std::string::npos)
      frames.push_back({std::stoi(previous), std::stoll(line.substr(at + 6))});
  return frames;
}

// Frames `from` to `to` of `particles` particles, one per step.
inline std::vector<FrameHead> stepFrames(std::int32_t particles,
                                         std::int64_t from, std::int64_t to) {
  std::vector<FrameHead> frames;
  for (std::int64_t step = from; step <= to; ++step)
    frames.push_back({particles, step});
  return frames;
}

} // namespace testsupport
