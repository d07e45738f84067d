/*
 * Turns wall time into a debt of simulation steps: beginTick adds the elapsed time and tells how
 * many steps are due, stepTaken pays one off, and changing the speed or the time source drops the
 * debt.
 */
#include "control/run_clock.h"

namespace control {

RunClock::RunClock(const TimeSource &time) : time_(&time) { restart(); }

void RunClock::setTimeSource(const TimeSource &time) {
  time_ = &time;
  restart();
}

void RunClock::restart() {
  lastTick_ = time_->nanoseconds();
  owed_ = 0;
}

int RunClock::beginTick() {
  const std::int64_t now = time_->nanoseconds();
  const std::int64_t elapsed = now > lastTick_ ? now - lastTick_ : 0;
  lastTick_ = now;
  const std::int64_t percent = speedPercent();
  // At 50 per cent a 10 ms gap adds 500'000'000 units, half of unitsPerStep, so a step falls due
  // every second tick.
  owed_ += elapsed * percent;
  // The wall time by which the steps beyond the one due now are late.
  if ((owed_ - unitsPerStep) / percent > largestDebtNanoseconds)
    owed_ = unitsPerStep;
  if (fullSpeed() && owed_ < unitsPerStep)
    owed_ = unitsPerStep;
  stepsThisTick_ = 0;
  return static_cast<int>(owed_ / unitsPerStep);
}

bool RunClock::anotherStepFits() const {
  if (stepsThisTick_ == 0)
    return true;
  // Counted from the end of the first step, whose own length is free.
  return time_->nanoseconds() - firstStepDone_ < catchUpNanoseconds;
}

void RunClock::stepTaken() {
  owed_ = owed_ > unitsPerStep ? owed_ - unitsPerStep : 0;
  if (stepsThisTick_++ == 0)
    firstStepDone_ = time_->nanoseconds();
}

void RunClock::slower() {
  if (speedIndex_ > 0)
    --speedIndex_;
  restart();
}

void RunClock::faster() {
  if (speedIndex_ < fullSpeedIndex)
    ++speedIndex_;
  restart();
}

} // namespace control
