// The energies of the last 60 s of simulated time, one sample per step they
// were given, in a ring of fixed size: the live plot's data and what its CSV
// export writes. It follows the simulated time it is fed: a step count that
// goes back (step back, undo, reset) drops every sample from that step on,
// the same step again (an edit while paused) replaces the newest sample, and
// samples more than 60 s older than the newest fall out.
#pragma once

#include "simulation/energy.h"

#include <array>
#include <cstdint>

namespace series {

inline constexpr int stepsPerSecond = 100;
inline constexpr int shownSeconds = 60;
inline constexpr std::int64_t shownSteps =
    std::int64_t(stepsPerSecond) * shownSeconds;

struct EnergySample {
  std::int64_t step = 0;
  physik::Energies energies;
};

inline double simulatedSeconds(std::int64_t step) {
  return double(step) / stepsPerSecond;
}

class EnergySeries {
public:
  // One more than the steps in 60 s, so that both ends of the span fit.
  static constexpr int capacity = int(shownSteps) + 1;

  void add(std::int64_t step, const physik::Energies &energies);
  void clear() { count_ = 0; }

  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // 0 is the oldest sample kept.
  const EnergySample &at(int index) const {
    return samples_[(first_ + index) % capacity];
  }
  const EnergySample &newest() const { return at(count_ - 1); }

private:
  void dropNewest() { --count_; }
  void dropOldest() {
    first_ = (first_ + 1) % capacity;
    --count_;
  }

  std::array<EnergySample, capacity> samples_{};
  int first_ = 0;
  int count_ = 0;
};

} // namespace series
