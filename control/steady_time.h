// The wall clock of a run without the toolkit: the standard steady clock.
#pragma once

#include "control/time_source.h"

#include <chrono>

namespace control {

class SteadyTime final : public TimeSource {
public:
  std::int64_t nanoseconds() const override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

} // namespace control
