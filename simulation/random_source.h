#pragma once

#include "simulation/host.h"

#include <cstdint>
#include <random>

namespace physik {

// The seed every run starts with, so every run repeats the same kicks and
// random removals.
inline constexpr std::uint32_t startUpSeed = 20261221;

// Mersenne twister; each draw keeps its top 24 bits, which a float holds
// exactly, so a draw is never rounded up to 1.
class MersenneUniform final : public UniformSource {
public:
  void seed(std::uint32_t value) override { engine_.seed(value); }
  float nextUniform() override {
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
  }
  // The whole generator, for whatever keeps or restores a run exactly.
  const std::mt19937 &engine() const { return engine_; }
  void setEngine(const std::mt19937 &engine) { engine_ = engine; }

private:
  std::mt19937 engine_{startUpSeed};
};

} // namespace physik
