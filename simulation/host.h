// What the simulation core needs from its surroundings, as small interfaces
// that the window supplies. Tests supply their own, so the core runs without
// a toolkit or a GL context.
#pragma once

#include <cstdint>
#include <string_view>

namespace physik {

// Modal message box with an OK button only.
class Messages {
public:
  virtual ~Messages() = default;
  virtual void showMessage(std::string_view text) = 0;
};

// Uniform random numbers in [0, 1).
class UniformSource {
public:
  virtual ~UniformSource() = default;
  virtual void seed(std::uint32_t value) = 0;
  // Strictly below 1.
  virtual float nextUniform() = 0;
};

} // namespace physik
