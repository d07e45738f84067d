// Steps and frames per second over the last second of wall time, from what
// each tick reports. A fixed ring of ticks: nothing is allocated per tick.
#pragma once

#include <array>
#include <cstdint>

namespace control {

class RateMeter {
public:
  static constexpr std::int64_t windowNanoseconds = 1'000'000'000;

  // A tick at wall time `now` took `steps` steps and presented `frames`
  // frames (0 or 1).
  void record(std::int64_t now, int steps, int frames);
  void clear() { count_ = 0; }

  double stepsPerSecond(std::int64_t now) const;
  double framesPerSecond(std::int64_t now) const;
  // Simulated seconds per wall second: 100 steps per second is real time.
  double realTimeFactor(std::int64_t now) const {
    return stepsPerSecond(now) / 100;
  }

private:
  struct Tick {
    std::int64_t time = 0;
    std::int32_t steps = 0;
    std::int32_t frames = 0;
  };
  // More than a 10 ms timer gives in a second.
  static constexpr int capacity = 512;

  template <class Count> double perSecond(std::int64_t now, Count count) const;

  std::array<Tick, capacity> ticks_{};
  int newest_ = -1;
  int count_ = 0;
};

} // namespace control
