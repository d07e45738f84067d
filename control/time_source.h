// Where the run control reads the wall time: the window hands it the
// toolkit's monotonic clock, tests a clock they move by hand.
#pragma once

#include <cstdint>

namespace control {

class TimeSource {
public:
  virtual ~TimeSource() = default;
  // Monotonic wall time in nanoseconds from any fixed origin.
  virtual std::int64_t nanoseconds() const = 0;
};

} // namespace control
