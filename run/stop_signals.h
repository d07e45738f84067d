// SIGINT, SIGTERM and SIGHUP as requests to stop: while a StopSignals
// exists they are held back (blocked in the calling thread and in every
// thread it starts), and the run asks between its steps whether one came,
// so that no output is ever left in the middle of a record. After closing
// its outputs the program ends as the signal would have ended it.
#pragma once

namespace run {

class StopSignals {
public:
  StopSignals();
  StopSignals(const StopSignals &) = delete;
  StopSignals &operator=(const StopSignals &) = delete;
  // Lets the signals through again; one that came meanwhile and was not
  // taken then ends the program.
  ~StopSignals();

  // The signal that came and is now taken, or 0; does not wait.
  int take();
  // A descriptor that becomes readable when a signal comes (for an event
  // loop); take() then says which.
  int descriptor();

private:
  unsigned long saved_[16] = {};
  int descriptor_ = -1;
};

// The name of a stop signal, "SIGTERM" for one.
const char *signalName(int signal);

// Ends the program as `signal` ends it by default, so that the shell sees
// the usual status.
[[noreturn]] void endAsBy(int signal);

} // namespace run
