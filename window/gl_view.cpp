#include "window/gl_view.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSurfaceFormat>
#include <QWindow>

#include <GL/gl.h>

#include <cmath>
#include <utility>

// The native window the frames are swapped on. It takes no input: the
// pointer's events go to the widgets under it, as if it were not there.
class GlView::Surface final : public QWindow {
public:
  Surface(GlView &view, const QSurfaceFormat &format) : view_(view) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(format);
    setFlag(Qt::WindowTransparentForInput);
  }

protected:
  void exposeEvent(QExposeEvent *) override {
    if (isExposed())
      view_.putOnScreen();
  }

private:
  GlView &view_;
};

GlView::GlView(QWidget *parent)
    : QWidget(parent), format_(QSurfaceFormat::defaultFormat()) {
  // The window covers the whole widget, which has nothing of its own to
  // paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  surface_ = new Surface(*this, format_);
  container_ = QWidget::createWindowContainer(surface_, this);
  container_->setAttribute(Qt::WA_TransparentForMouseEvents);
  container_->setGeometry(rect());
}

GlView::~GlView() {
  if (context_ != nullptr && surface_->handle() != nullptr) {
    context_->makeCurrent(surface_);
    framebuffer_.reset();
    context_->doneCurrent();
  }
}

void GlView::setFormat(const QSurfaceFormat &format) {
  format_ = format;
  surface_->setFormat(format);
}

void GlView::setInitializeHook(std::function<void()> hook) {
  initializeHook_ = std::move(hook);
}

void GlView::setRepaintHook(std::function<void()> hook) {
  repaintHook_ = std::move(hook);
}

QImage GlView::grabFramebuffer() {
  if (!useFramebuffer())
    return {};
  restoreFrame();
  QImage image = framebuffer_->toImage();
  image.setDevicePixelRatio(devicePixelRatioF());
  return image;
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

void GlView::makeCurrent() { useFramebuffer(); }

void GlView::present() {
  if (context_ == nullptr)
    return;
  frameHeld_ = true;
  ++framebufferState_;
  putOnScreen();
}

double GlView::innerWidth() const { return width(); }

double GlView::innerHeight() const { return height(); }

double GlView::devicePixelRatio() const { return devicePixelRatioF(); }

void GlView::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  initialize();
}

void GlView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  container_->setGeometry(rect());
  // The next framebuffer object is made at the new size, without the frame.
  repaintLater();
}

void GlView::paintEvent(QPaintEvent *) {}

void GlView::initialize() {
  if (initialized_)
    return;
  initialized_ = true;
  if (surface_->handle() == nullptr)
    surface_->create();
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(format_);
  if (!context->create())
    return;
  context_ = std::move(context);
  if (!useFramebuffer())
    return;
  if (initializeHook_)
    initializeHook_();
}

bool GlView::useFramebuffer() {
  if (context_ == nullptr || !context_->makeCurrent(surface_))
    return false;
  const double ratio = devicePixelRatioF();
  const QSize size(
      std::max(1, static_cast<int>(std::lround(width() * ratio))),
      std::max(1, static_cast<int>(std::lround(height() * ratio))));
  if (framebuffer_ == nullptr || framebuffer_->size() != size) {
    framebuffer_.reset();
    // An opaque framebuffer: blending leaves alpha below 1, which must not
    // show through.
    framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(
        size, QOpenGLFramebufferObject::CombinedDepthStencil, GL_TEXTURE_2D,
        GL_RGB8);
    frameHeld_ = false;
    ++framebufferState_;
  }
  return framebuffer_->bind();
}

void GlView::restoreFrame() {
  if (frameHeld_)
    return;
  if (repaintHook_)
    repaintHook_();
  frameHeld_ = true;
  ++framebufferState_;
}

void GlView::putOnScreen() {
  if (!surface_->isExposed() || !useFramebuffer())
    return;
  restoreFrame();
  const QRect whole(QPoint(0, 0), framebuffer_->size());
  QOpenGLFramebufferObject::blitFramebuffer(nullptr, whole, framebuffer_.get(),
                                            whole, GL_COLOR_BUFFER_BIT,
                                            GL_NEAREST);
  context_->swapBuffers(surface_);
  framebuffer_->bind();
  emit frameSwapped();
}

void GlView::repaintLater() {
  if (repaintPending_)
    return;
  repaintPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        repaintPending_ = false;
        if (isVisible())
          putOnScreen();
      },
      Qt::QueuedConnection);
}
