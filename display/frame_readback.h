// The frame on show in the 3-D view, read back from the GL framebuffer in
// device pixels: what a screenshot saves.
#pragma once

#include "display/gl_basic.h"

#include <cstdint>
#include <vector>

namespace glBasic {

struct FramePixels {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Red, green, blue, 8 bits each, rows from the top.
  std::vector<std::uint8_t> rgb;
};

// Reads the view's viewport. False without a usable context or with an
// empty viewport.
bool readFrame(const ViewState &state, FramePixels &pixels);

} // namespace glBasic
