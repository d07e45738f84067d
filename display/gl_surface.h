// The thin layer between the 3-D display and the window toolkit's OpenGL
// context. It stands in for the platform's pixel-format, context and
// buffer-swap calls; the window implements it on its GL widget.
#pragma once

#include <cstdint>

namespace glBasic {

class GlSurface {
public:
  virtual ~GlSurface() = default;
  // Whether the toolkit gave a context that offers what the view needs:
  // double-buffered RGBA, a depth buffer of at least 16 bits, a stencil bit,
  // the fixed-function pipeline and selection mode.
  virtual bool hasUsableFormat() const = 0;
  // Makes the surface's context current on this thread.
  virtual void makeCurrent() = 0;
  // Presents the frame just drawn (in place of swapping buffers).
  virtual void present() = 0;
  // Inner size of the drawing area, in logical pixels.
  virtual double innerWidth() const = 0;
  virtual double innerHeight() const = 0;
  // Device pixels per logical pixel.
  virtual double devicePixelRatio() const = 0;
  // A number that changes whenever the framebuffer's content may have
  // changed other than by the drawing that follows: at every present and
  // whenever the framebuffer is made anew. 0 when the surface cannot tell,
  // in which case every frame is drawn in full.
  virtual std::uint64_t framebufferState() const { return 0; }
};

} // namespace glBasic
