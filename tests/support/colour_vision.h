// Colours as eyes see them: simulated dichromacy (Machado, Oliveira and
// Fernandes 2009, severity 1, applied to linear sRGB), CIELAB under D65 and
// the CIEDE2000 colour difference (Sharma, Wu and Dalal 2005).
#pragma once

#include <array>
#include <cstdint>
#include <ostream>

namespace testsupport {

enum class Vision { normal, deuteranopia, protanopia };
std::ostream &operator<<(std::ostream &out, Vision vision);

struct Lab {
  double l = 0;
  double a = 0;
  double b = 0;
};

// An sRGB colour of 8-bit channels as seen with `vision`.
Lab seenAs(const std::array<int, 3> &rgb, Vision vision);
double ciede2000(const Lab &first, const Lab &second);

} // namespace testsupport
