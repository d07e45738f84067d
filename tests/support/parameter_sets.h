// Sets of physical parameters other than the defaults, each changing a few
// laws at once, and valid: for tests that a run under any of them is saved,
// continued and stepped bit for bit however it is driven.
#pragma once

#include "simulation/parameters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

struct ParameterSet {
  const char *name;
  std::vector<std::pair<std::string_view, double>> values;
};

inline void PrintTo(const ParameterSet &set, std::ostream *out) {
  *out << set.name;
}

// The laws of the set; a set that is not valid fails the test.
inline physik::ForceLaws lawsOf(const ParameterSet &set) {
  std::vector<physik::ParameterValue> values;
  for (const auto &[name, value] : set.values) {
    const physik::Parameter *p = physik::findParameter(name);
    EXPECT_NE(p, nullptr) << name;
    if (p != nullptr)
      values.push_back({p, value});
  }
  physik::ForceLaws laws = physik::standardLaws;
  const auto invalid = physik::applyParameters(laws, values);
  EXPECT_FALSE(invalid.has_value()) << invalid->message;
  return laws;
}

// Values that no float holds (0.3, 0.85 ...) for the laws kept in double,
// and fractions for the float ones.
inline std::vector<ParameterSet> parameterSets() {
  return {
      {"StifferCompression", {{"spring.compression_factor", 8}}},
      {"DampedSprings",
       {{"spring.damping_time", 0.7}, {"shell.velocity_kept", 0.6}}},
      {"WeakerWiderAttraction",
       {{"attraction.depth", 0.3},
        {"attraction.well_centre", 28.5},
        {"attraction.range", 55.25}}},
      {"HeavierKickedHarderInWiderSpace",
       {{"shell.mass", 3.7},
        {"shell.kick_strength", 2.5},
        {"space.period", 800}}},
      {"SofterRepulsion",
       {{"repulsion.strength", 0.4},
        {"repulsion.onset", 9.5},
        {"repulsion.plateau", 8.25}}},
  };
}

} // namespace testsupport
