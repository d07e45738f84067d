// The framebuffer the 3-D view draws into, the same for the window's context
// and the headless one: the picture depends on it (the colour depth on the
// rounding of every blended edge, the depth bits on the polygon offset of
// points and lines lying on a face), so both ask for exactly these bits.
#pragma once

namespace glBasic {

struct FrameFormat {
  int red = 8;
  int green = 8;
  int blue = 8;
  // The frame is opaque; blending reads no alpha from the framebuffer.
  int alpha = 0;
  int depth = 24;
  int stencil = 8;
  // No multisampling: smooth points and lines are the renderer's own.
  int samples = 0;
};

inline constexpr FrameFormat frameFormat{};

} // namespace glBasic
