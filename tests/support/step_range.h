// The step numbers first ... last, in order: what a record of the run's
// timeline holds after those steps.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

inline std::vector<std::int64_t> stepsFrom(std::int64_t first,
                                           std::int64_t last) {
  std::vector<std::int64_t> steps;
  for (std::int64_t s = first; s <= last; ++s)
    steps.push_back(s);
  return steps;
}

} // namespace testsupport
