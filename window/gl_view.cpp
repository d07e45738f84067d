#include "window/gl_view.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <utility>

GlView::GlView(QWidget *parent) : QOpenGLWidget(parent) {
  // Keep the framebuffer between paints: the frame is drawn in the tick,
  // outside paintGL, and must survive until it is composited.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  // Blending leaves alpha below 1; an opaque framebuffer keeps the
  // composited picture from looking washed out.
  setTextureFormat(GL_RGB8);
}

void GlView::setInitializeHook(std::function<void()> hook) {
  initializeHook_ = std::move(hook);
}

void GlView::setRepaintHook(std::function<void()> hook) {
  repaintHook_ = std::move(hook);
}

bool GlView::hasUsableFormat() const {
  const QOpenGLContext *ctx = context();
  if (ctx == nullptr || !ctx->isValid() || ctx->isOpenGLES())
    return false;
  const QSurfaceFormat format = ctx->format();
  if (format.depthBufferSize() < 16 || format.stencilBufferSize() < 1)
    return false;
  // A core profile has no fixed-function pipeline and no selection mode;
  // contexts before 3.2 have no profiles and always offer both.
  const bool fixedFunction =
      format.profile() == QSurfaceFormat::CompatibilityProfile ||
      format.version() < qMakePair(3, 2);
  return fixedFunction;
}

void GlView::makeCurrent() { QOpenGLWidget::makeCurrent(); }

void GlView::present() {
  framePresented_ = true;
  ++framebufferState_;
  update();
}

double GlView::innerWidth() const { return width(); }

double GlView::innerHeight() const { return height(); }

double GlView::devicePixelRatio() const { return devicePixelRatioF(); }

void GlView::initializeGL() {
  if (initialized_)
    return;
  initialized_ = true;
  if (initializeHook_)
    initializeHook_();
}

void GlView::resizeGL(int, int) {
  // Qt has just made a new, empty framebuffer.
  framePresented_ = false;
  ++framebufferState_;
}

void GlView::paintGL() {
  if (!framePresented_ && repaintHook_) {
    repaintHook_();
    ++framebufferState_;
  }
  // Until the next present, a paint means the picture must be made again.
  framePresented_ = false;
}
