#include "control/rate_meter.h"

namespace control {

void RateMeter::record(std::int64_t now, int steps, int frames) {
  newest_ = (newest_ + 1) % capacity;
  ticks_[newest_] = {now, steps, frames};
  if (count_ < capacity)
    ++count_;
}

template <class Count>
double RateMeter::perSecond(std::int64_t now, Count count) const {
  // Ticks within the last second, newest first. When the kept ticks span
  // less than a second (the first second of a run), the rate is taken over
  // the time from the oldest of them, whose own work lies before it.
  const std::int64_t from = now - windowNanoseconds;
  long sum = 0;
  long oldestCount = 0;
  std::int64_t oldest = now;
  int k = 0;
  for (; k < count_; ++k) {
    const Tick &tick = ticks_[(newest_ - k + capacity) % capacity];
    if (tick.time <= from)
      break;
    oldestCount = count(tick);
    sum += oldestCount;
    oldest = tick.time;
  }
  if (k < count_)
    return double(sum) * 1e9 / double(windowNanoseconds);
  const std::int64_t span = now - oldest;
  return span > 0 ? double(sum - oldestCount) * 1e9 / double(span) : 0.0;
}

double RateMeter::stepsPerSecond(std::int64_t now) const {
  return perSecond(now, [](const Tick &t) { return t.steps; });
}

double RateMeter::framesPerSecond(std::int64_t now) const {
  return perSecond(now, [](const Tick &t) { return t.frames; });
}

} // namespace control
