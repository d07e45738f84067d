// Shell sizes as test parameters: how they print, and a readable test name
// ("T31_h5_k1").
#pragma once

#include "simulation/shell_generator.h"

#include <ostream>
#include <string>

namespace physik {

inline void PrintTo(const ShellSize &size, std::ostream *out) {
  *out << "(" << size.h << ", " << size.k << ")";
}

} // namespace physik

namespace testsupport {

inline std::string shellSizeName(physik::ShellSize size) {
  std::string name = "T";
  name += std::to_string(physik::triangulationNumber(size));
  name += "_h";
  name += std::to_string(size.h);
  name += "_k";
  name += std::to_string(size.k);
  return name;
}

} // namespace testsupport
