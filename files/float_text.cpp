#include "files/float_text.h"

#include <charconv>

namespace files {

std::string_view shortestFloat(float v, FloatText &buffer) {
  // Without a format or a precision, to_chars gives the shortest text that
  // round-trips.
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
  return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

} // namespace files
