// The sanitizer build's leak check, run where a test main chooses.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

// Checks for leaks now, once the tests' windows and the application are gone,
// and not again at exit; a leak ends the process with the sanitizer's report.
// At exit Qt's own threads (its D-Bus connection thread) are still ending
// while the check stops the process: one that has left the sanitizer's list
// of threads but not yet the process goes unscanned, and what only its stack
// and TLS hold would be reported as leaked. Here they are all still running.
inline void checkForLeaksNow() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
}

} // namespace testsupport
