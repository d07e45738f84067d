// The real-time clock of the run: how many steps a tick takes so that the
// simulated time (one step per 10 ms at full speed) keeps up with the wall
// clock, within a bounded amount of work per tick.
//
// At full speed a tick takes at least one step. A late tick also takes the
// steps that fell due since, as many as fit in about half a tick of work; a
// debt of more than 0.1 s is given up, and counting starts again from now.
// Below full speed the steps come at the speed's share of the wall clock,
// and a tick may take none.
#pragma once

#include "control/time_source.h"

#include <array>
#include <cstdint>

namespace control {

// The speed settings, slowest first, in per cent of real time.
inline constexpr std::array<int, 7> speedPercents{1, 2, 5, 10, 20, 50, 100};

class RunClock {
public:
  // Simulated time of one step, and the timer's interval.
  static constexpr std::int64_t stepNanoseconds = 10'000'000;
  // The work that catch-up steps may add to a tick.
  static constexpr std::int64_t catchUpNanoseconds = stepNanoseconds / 2;
  // A debt beyond this is given up rather than caught up.
  static constexpr std::int64_t largestDebtNanoseconds = 100'000'000;

  explicit RunClock(const TimeSource &time);
  // Reads another clock from now on; counting starts afresh.
  void setTimeSource(const TimeSource &time);

  // Forgets any debt: the steps are counted afresh from now. For a resumed
  // run, after a modal box, after the ticks were held by a mouse button.
  void restart();

  // Steps that are due at the start of a tick: at full speed at least one.
  int beginTick();
  // Whether one more catch-up step fits into this tick's work; the first
  // step of a tick always does.
  bool anotherStepFits() const;
  // One step was taken in this tick.
  void stepTaken();

  int speedPercent() const { return speedPercents[speedIndex_]; }
  bool fullSpeed() const { return speedIndex_ == fullSpeedIndex; }
  void slower();
  void faster();

private:
  static constexpr int fullSpeedIndex = int(speedPercents.size()) - 1;
  // Owed simulated time is counted in wall nanoseconds times the speed in
  // per cent: whole numbers, so every speed gets exactly its share.
  static constexpr std::int64_t unitsPerStep = stepNanoseconds * 100;

  const TimeSource *time_;
  int speedIndex_ = fullSpeedIndex;
  std::int64_t lastTick_ = 0;
  std::int64_t owed_ = 0;
  int stepsThisTick_ = 0;
  std::int64_t firstStepDone_ = 0;
};

} // namespace control

namespace control {

// The steps of one running tick: `step()` takes one step and returns whether
// the run may go on (false when it stopped). Returns the steps taken.
template <class Step> int takeDueSteps(RunClock &clock, Step &&step) {
  const int due = clock.beginTick();
  int taken = 0;
  while (taken < due && clock.anotherStepFits()) {
    const bool goOn = step();
    clock.stepTaken();
    ++taken;
    if (!goOn)
      break;
  }
  return taken;
}

} // namespace control
