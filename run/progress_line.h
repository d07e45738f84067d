// A line on the terminal that follows a long headless run: the steps done
// of all, the steps per second so far and the time left, drawn over itself
// a few times a second. It appears once the run has taken a while (two
// seconds), and never on a stream that is not a terminal (a pipe, a file),
// so that short runs and scripts see nothing.
#pragma once

#include "control/time_source.h"

#include <cstdint>

namespace run {

class ProgressLine {
public:
  static constexpr std::int64_t delayNanoseconds = 2'000'000'000;
  static constexpr std::int64_t redrawNanoseconds = 250'000'000;

  // Counts time from now; writes to the file descriptor `fd`.
  ProgressLine(int fd, std::int64_t totalSteps,
               const control::TimeSource &time);
  // After each step, counted from 1.
  void afterStep(std::int64_t stepOfRun);
  // Draws the last figures and ends the line, if one is shown.
  void finish();

private:
  void draw(std::int64_t now);

  int fd_;
  bool terminal_;
  std::int64_t total_;
  const control::TimeSource &time_;
  std::int64_t start_;
  std::int64_t done_ = 0;
  std::int64_t lastDrawn_ = 0;
  bool shown_ = false;
};

} // namespace run
