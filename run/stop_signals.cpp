/*
 * Stop signals stay blocked and pending, with no handler, until take() removes one. The
 * constructor saves the calling thread's mask and the destructor restores it, so both belong on
 * the same thread. descriptor() only announces a signal; reading it would consume what take()
 * looks for.
 */
#include "run/stop_signals.h"

#include <csignal>
#include <cstring>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace run {

namespace {

sigset_t stopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

} // namespace

// The mask is copied into saved_ as raw bytes, so it must fit.
static_assert(sizeof(sigset_t) <= sizeof(unsigned long[16]));

StopSignals::StopSignals() {
  const sigset_t set = stopSet();
  sigset_t saved;
  pthread_sigmask(SIG_BLOCK, &set, &saved);
  std::memcpy(saved_, &saved, sizeof saved);
}

StopSignals::~StopSignals() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
  sigset_t saved;
  std::memcpy(&saved, saved_, sizeof saved);
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

int StopSignals::take() {
  const sigset_t set = stopSet();
  const timespec now{0, 0};
  // The zero timeout makes this a poll: -1 when none is pending.
  const int signal = ::sigtimedwait(&set, nullptr, &now);
  return signal > 0 ? signal : 0;
}

int StopSignals::descriptor() {
  if (descriptor_ < 0) {
    const sigset_t set = stopSet();
    // A failure leaves -1, so the next call tries again.
    descriptor_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  }
  return descriptor_;
}

const char *signalName(int signal) {
  switch (signal) {
  case SIGINT:
    return "SIGINT";
  case SIGTERM:
    return "SIGTERM";
  case SIGHUP:
    return "SIGHUP";
  default:
    return "a signal";
  }
}

void endAsBy(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  // While blocked, the raised signal would only stay pending and _exit would run instead, giving
  // 143 for SIGTERM (15).
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  // Only if the signal is ignored by the parent's choice.
  ::_exit(128 + signal);
}

} // namespace run
