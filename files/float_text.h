// Floats as the shortest decimal text that reads back to the same bits.
#pragma once

#include <array>
#include <string_view>

namespace files {

// Room for the longest float: sign, 9 digits, point, exponent.
using FloatText = std::array<char, 24>;

// The shortest text of a finite v that strtof reads back to v's bits
// (-0 keeps its sign). Returns the characters written into buffer.
std::string_view shortestFloat(float v, FloatText &buffer);

} // namespace files
