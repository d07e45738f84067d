// An OpenGL context without any display: Mesa's surfaceless EGL platform
// with an off-screen pbuffer of a fixed size, as a surface the display can
// draw on.
#pragma once

#include "display/gl_surface.h"

#include <cstdint>
#include <string>

namespace headless {

class EglSurface final : public glBasic::GlSurface {
public:
  EglSurface() = default;
  EglSurface(const EglSurface &) = delete;
  EglSurface &operator=(const EglSurface &) = delete;
  ~EglSurface() override;

  // A compatibility context of at least OpenGL 2.1 with depth and stencil
  // on a pbuffer of width × height pixels. Returns an empty string or what
  // went wrong.
  std::string open(std::int32_t width, std::int32_t height);

  bool hasUsableFormat() const override { return context_ != nullptr; }
  void makeCurrent() override;
  // Nothing is shown: the frame is finished, to be read back.
  void present() override;
  double innerWidth() const override { return width_; }
  double innerHeight() const override { return height_; }
  double devicePixelRatio() const override { return 1; }

private:
  void *display_ = nullptr;
  void *context_ = nullptr;
  void *surface_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

} // namespace headless
