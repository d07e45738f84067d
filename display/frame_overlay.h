// Pictures laid over the 3-D frame: the help and information panels. They
// are part of the frame the view presents, so they show on any surface, and
// the pick, which draws nothing into the framebuffer, never sees them.
#pragma once

#include "display/gl_basic.h"

#include <array>
#include <cstdint>
#include <span>

namespace ogl {

// Premultiplied RGBA bytes, rows from the top, in device pixels; placed with
// its top-left corner at (left, top) device pixels from the view's top-left.
struct OverlayPicture {
  const std::uint8_t *rgba = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t left = 0;
  std::int32_t top = 0;
};

struct FrameOverlays {
  static constexpr int most = 2;
  std::array<OverlayPicture, most> pictures{};
  int count = 0;
  // Changes whenever a picture or the count changes, so that a frame whose
  // items are unchanged is drawn again with the new panels.
  std::uint64_t version = 0;
};

// Blends the pictures over the framebuffer; the render state stays as it
// was. Expects the view's context to be current.
void drawPictures(std::span<const OverlayPicture> pictures,
                  const glBasic::ViewState &gl);
void drawOverlays(const FrameOverlays &overlays, const glBasic::ViewState &gl);

} // namespace ogl
