// A wall clock that moves only when the test moves it. Left alone it stands
// still, and every running tick at full speed takes exactly one step.
#pragma once

#include "control/time_source.h"

#include <cstdint>

namespace testsupport {

class ManualTime final : public control::TimeSource {
public:
  std::int64_t nanoseconds() const override { return now; }
  void advanceMs(double ms) { now += static_cast<std::int64_t>(ms * 1e6); }
  std::int64_t now = 1'000'000'000;
};

// One clock that nothing moves, for windows whose tests call the tick.
inline const ManualTime &stoppedTime() {
  static const ManualTime stopped;
  return stopped;
}

} // namespace testsupport
