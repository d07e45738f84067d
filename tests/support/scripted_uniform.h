// A random source that hands out the given numbers in turn, over and over,
// and counts the draws: to choose what a random action picks, or to know
// the numbers a kick is made of.
#pragma once

#include "simulation/host.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace testsupport {

class ScriptedUniform final : public physik::UniformSource {
public:
  explicit ScriptedUniform(std::vector<float> values)
      : values_(std::move(values)) {}
  void seed(std::uint32_t) override {}
  float nextUniform() override {
    const float value =
        values_.empty() ? 0.0f : values_[draws % values_.size()];
    ++draws;
    return value;
  }
  std::size_t draws = 0;

private:
  std::vector<float> values_;
};

} // namespace testsupport
