// The three attraction modes as the parameters of a suite, named Mode0 ...
// Mode2 after their numbers, alone or with each width of the energies' lanes.
#pragma once

#include "simulation/lane_width.h"
#include "simulation/state.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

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

using ModeAndWidth = std::tuple<physik::AttractionMode, physik::LaneWidth>;

inline auto everyModeAndWidth() {
  return testing::Combine(
      everyAttractionMode(),
      testing::Values(physik::LaneWidth::sse2, physik::LaneWidth::avx2));
}

inline std::string
modeAndWidthName(const testing::TestParamInfo<ModeAndWidth> &info) {
  const auto [mode, width] = info.param;
  return "Mode" + std::to_string(static_cast<int>(mode)) +
         (width == physik::LaneWidth::avx2 ? "Avx2" : "Sse2");
}

} // namespace energytest
