#include "window/surface_format.h"

#include "display/frame_format.h"

#include <QSurfaceFormat>

void setDefaultSurfaceFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  // The 3-D view draws in immediate mode with fog, user clip planes and
  // selection mode, which only a compatibility context offers.
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setVersion(2, 1);
  // The headless picture is drawn into a framebuffer of the same bits.
  const glBasic::FrameFormat &bits = glBasic::frameFormat;
  format.setRedBufferSize(bits.red);
  format.setGreenBufferSize(bits.green);
  format.setBlueBufferSize(bits.blue);
  format.setAlphaBufferSize(bits.alpha);
  format.setDepthBufferSize(bits.depth);
  format.setStencilBufferSize(bits.stencil);
  format.setSamples(bits.samples);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  QSurfaceFormat::setDefaultFormat(format);
}
