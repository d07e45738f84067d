// A random source that hands out one fixed number, to choose what a random
// action picks.
#pragma once

#include "simulation/host.h"

namespace testsupport {

class FixedUniform final : public physik::UniformSource {
public:
  explicit FixedUniform(float value) : value_(value) {}
  void seed(std::uint32_t) override {}
  float nextUniform() override { return value_; }

private:
  float value_;
};

} // namespace testsupport
