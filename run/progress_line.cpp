/*
 * Keeps one terminal line current by overwriting it, with the rate and the time left taken from
 * the average since construction. afterStep decides when a redraw is due, draw formats and writes
 * the line, and finish draws it once more and ends it.
 */
#include "run/progress_line.h"

#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace run {

namespace {

// "42 s", "3 min 20 s", "2 h 5 min".
int formatDuration(char *out, std::size_t size, std::int64_t seconds) {
  if (seconds < 60)
    return std::snprintf(out, size, "%" PRId64 " s", seconds);
  if (seconds < 3600)
    return std::snprintf(out, size, "%" PRId64 " min %" PRId64 " s",
                         seconds / 60, seconds % 60);
  // 7500 s gives "2 h 5 min": 7500 / 60 is 125 minutes, and 125 % 60 leaves 5.
  return std::snprintf(out, size, "%" PRId64 " h %" PRId64 " min",
                       seconds / 3600, seconds / 60 % 60);
}

} // namespace

ProgressLine::ProgressLine(int fd, std::int64_t totalSteps,
                           const control::TimeSource &time)
    : fd_(fd), terminal_(isatty(fd) == 1), total_(totalSteps), time_(time),
      start_(time.nanoseconds()) {}

void ProgressLine::afterStep(std::int64_t stepOfRun) {
  // Stored before the checks, so that finish() shows the last step even when its own redraw was
  // skipped.
  done_ = stepOfRun;
  if (!terminal_)
    return;
  const std::int64_t now = time_.nanoseconds();
  if (now - start_ >= delayNanoseconds &&
      (!shown_ || now - lastDrawn_ >= redrawNanoseconds))
    draw(now);
}

void ProgressLine::finish() {
  if (!shown_)
    return;
  draw(time_.nanoseconds());
  const char end = '\n';
  [[maybe_unused]] const auto written = write(fd_, &end, 1);
  shown_ = false;
}

void ProgressLine::draw(std::int64_t now) {
  const double seconds = static_cast<double>(now - start_) * 1e-9;
  const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0.0;
  char left[32] = "";
  // With 200 of 1000 steps done in 4 s the rate is 50, and 800 / 50 leaves 16 s; a rate of 0
  // cannot be divided by and shows "?".
  if (rate > 0)
    formatDuration(left, sizeof left,
                   static_cast<std::int64_t>(
                       static_cast<double>(total_ - done_) / rate + 0.5));
  // Drawn over the last line; the end of the old one is erased.
  char line[160];
  const int length = std::snprintf(line, sizeof line,
                                   "\rspringshell: step %" PRId64 " of %" PRId64
                                   ", %.0f steps/s, %s left"
                                   "\033[K",
                                   done_, total_, rate, rate > 0 ? left : "?");
  // snprintf returns the length it needed, which can exceed the buffer, hence the cap.
  if (length > 0) {
    [[maybe_unused]] const auto written =
        write(fd_, line, std::min(std::size_t(length), sizeof line - 1));
  }
  lastDrawn_ = now;
  shown_ = true;
}

} // namespace run
