// The three attraction modes as the parameters of a suite, named Mode0 ...
// Mode2 after their numbers.
#pragma once

#include "simulation/state.h"

#include <gtest/gtest.h>

#include <string>

namespace energytest {

inline auto everyAttractionMode() {
  return testing::Values(physik::AttractionMode::none,
                         physik::AttractionMode::markedPairs,
                         physik::AttractionMode::allPairs);
}

inline std::string
modeName(const testing::TestParamInfo<physik::AttractionMode> &mode) {
  return "Mode" + std::to_string(static_cast<int>(mode.param));
}

} // namespace energytest
