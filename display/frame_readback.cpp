#include "display/frame_readback.h"

#include <GL/gl.h>

#include <cstring>

namespace glBasic {

bool readFrame(const ViewState &state, FramePixels &pixels) {
  const std::int32_t width = state.viewport[2];
  const std::int32_t height = state.viewport[3];
  if (width <= 0 || height <= 0 || !makeContextCurrent(state))
    return false;
  pixels.width = width;
  pixels.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  pixels.rgb.assign(row * static_cast<std::size_t>(height), 0);
  // Only errors of the read itself count.
  for (int k = 0; k < 16 && glGetError() != GL_NO_ERROR; ++k) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The framebuffer bound for drawing is the one the frame on show was
  // drawn into (the view's own, or the default one).
  glReadPixels(state.viewport[0], state.viewport[1], width, height, GL_RGB,
               GL_UNSIGNED_BYTE, pixels.rgb.data());
  // GL's rows run from the bottom.
  std::vector<std::uint8_t> swap(row);
  for (std::int32_t top = 0, bottom = height - 1; top < bottom;
       ++top, --bottom) {
    std::uint8_t *a = pixels.rgb.data() + row * static_cast<std::size_t>(top);
    std::uint8_t *b =
        pixels.rgb.data() + row * static_cast<std::size_t>(bottom);
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return glGetError() == GL_NO_ERROR;
}

} // namespace glBasic
