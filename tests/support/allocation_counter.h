// Counts the program's requests to the heap. A test binary that compiles
// allocation_counter.cpp has its global allocation functions replaced; the
// count grows only inside allocationsDuring, and only for the thread that
// runs the work.
#pragma once

#include <utility>

namespace testsupport {

void startCountingAllocations();
long stopCountingAllocations();

template <class Work> long allocationsDuring(Work &&work) {
  startCountingAllocations();
  std::forward<Work>(work)();
  return stopCountingAllocations();
}

} // namespace testsupport
