#include "window/gl_view.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWindow>

#include <GL/gl.h>

#include <cmath>
#include <utility>

// The native window the frames are swapped on.
class GlView::Surface final : public QWindow {
public:
  Surface(GlView &view, const QSurfaceFormat &format) : view_(view) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(format);
    setFlag(Qt::WindowTransparentForInput);
    setFlag(Qt::WindowDoesNotAcceptFocus);
  }

protected:
  void exposeEvent(QExposeEvent *) override {
    // The back buffer still holds the frame on show: swapping again puts it
    // back, unless the frame went with a new size.
    if (!isExposed())
      return;
    if (view_.framePending_)
      view_.frameLost();
    else
      view_.swap();
  }

  void resizeEvent(QResizeEvent *) override {
    if (view_.framePending_)
      view_.frameLost();
  }

  bool event(QEvent *event) override {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      view_.forwardInput(event);
      return true;
    default:
      return QWindow::event(event);
    }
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
  container_->setFocusPolicy(Qt::NoFocus);
  container_->setGeometry(rect());
}

GlView::~GlView() = default;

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

QWindow *GlView::surfaceWindow() const { return surface_; }

QImage GlView::grabFramebuffer() {
  if (!useContext())
    return {};
  if (framePending_)
    frameLost();
  const int w = surface_->width();
  const int h = surface_->height();
  const qreal ratio = surface_->devicePixelRatio();
  const QSize size(static_cast<int>(std::lround(w * ratio)),
                   static_cast<int>(std::lround(h * ratio)));
  QImage image(size, QImage::Format_RGBX8888);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE,
               image.bits());
  // GL rows run bottom-up; the alpha the blending left is not shown.
  image = image.mirrored();
  image.setDevicePixelRatio(ratio);
  return image;
}

bool GlView::hasUsableFormat() const {
  const QOpenGLContext *ctx = context_.get();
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

void GlView::makeCurrent() { useContext(); }

void GlView::present() {
  if (context_ == nullptr)
    return;
  ++framebufferState_;
  swap();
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
  // The window's buffers are made anew at the new size, without the frame.
  // It is drawn again once the window has taken the size.
  ++framebufferState_;
  framePending_ = true;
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
  if (!useContext())
    return;
  if (initializeHook_)
    initializeHook_();
}

bool GlView::useContext() {
  return context_ != nullptr && context_->makeCurrent(surface_);
}

void GlView::frameLost() {
  if (!surface_->isExposed() || !useContext())
    return;
  framePending_ = false;
  // The renderer takes the window's new size at a swap: one swap first, so
  // that the frame is drawn into buffers of the new size and stays there.
  context_->swapBuffers(surface_);
  if (repaintHook_)
    repaintHook_();
  ++framebufferState_;
  swap();
}

void GlView::swap() {
  // A window that is not on the screen shows nothing; it gets the frame
  // when it is exposed.
  if (!surface_->isExposed() || !useContext())
    return;
  context_->swapBuffers(surface_);
  emit frameSwapped();
}

void GlView::forwardInput(QEvent *event) {
  if (event->type() == QEvent::KeyPress ||
      event->type() == QEvent::KeyRelease) {
    const auto *key = static_cast<QKeyEvent *>(event);
    QKeyEvent passed(key->type(), key->key(), key->modifiers(),
                     key->nativeScanCode(), key->nativeVirtualKey(),
                     key->nativeModifiers(), key->text(), key->isAutoRepeat(),
                     static_cast<quint16>(key->count()), key->device());
    QCoreApplication::sendEvent(this, &passed);
    return;
  }
  // The window lies over the whole widget: its positions are the widget's.
  QWidget *receiver = this;
  while (receiver->testAttribute(Qt::WA_TransparentForMouseEvents) &&
         receiver->parentWidget() != nullptr)
    receiver = receiver->parentWidget();
  const auto *mouse = static_cast<QMouseEvent *>(event);
  const QPointF local = mapTo(receiver, mouse->position());
  const QPointF scene = receiver->mapTo(receiver->window(), local);
  QMouseEvent passed(mouse->type(), local, scene, mouse->globalPosition(),
                     mouse->button(), mouse->buttons(), mouse->modifiers(),
                     mouse->pointingDevice());
  QCoreApplication::sendEvent(receiver, &passed);
}
