// The wall clock the run control reads: Qt's monotonic timer.
#pragma once

#include "control/time_source.h"

#include <QElapsedTimer>

class ElapsedTime final : public control::TimeSource {
public:
  ElapsedTime() { timer_.start(); }
  std::int64_t nanoseconds() const override { return timer_.nsecsElapsed(); }

private:
  QElapsedTimer timer_;
};
