// The Qt widget that carries the 3-D view's OpenGL context.
//
// The display draws whenever it likes (in the timer tick, after makeCurrent)
// into the view's own framebuffer object, and present() puts that frame on
// the screen at once: it is copied into a native child window and swapped
// there. The window is never composited with the rest of the main window,
// which on a software renderer would cost more than drawing the frame. The
// framebuffer object keeps the frame, so an expose shows it again without
// drawing; only a new framebuffer (after a resize) needs the repaint hook.
#pragma once

#include "display/gl_surface.h"

#include <QImage>
#include <QSurfaceFormat>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QOpenGLContext;
class QOpenGLFramebufferObject;
class QWindow;

class GlView : public QWidget, public glBasic::GlSurface {
  Q_OBJECT

public:
  explicit GlView(QWidget *parent = nullptr);
  ~GlView() override;

  // Runs once, when the view is first shown, with the context current: the
  // place for the program's GL start-up (the context does not exist before).
  void setInitializeHook(std::function<void()> hook);
  // Draws the current scene items again without presenting them; runs when
  // the framebuffer no longer holds the last presented frame.
  void setRepaintHook(std::function<void()> hook);

  // The format of the context made at the first show; the program's default
  // format unless set before.
  void setFormat(const QSurfaceFormat &format);
  QSurfaceFormat format() const { return format_; }
  // The view's context, or nullptr before the first show or when none could
  // be made.
  QOpenGLContext *context() const { return context_.get(); }
  // The frame the view shows, read back from its framebuffer (drawn again
  // first when the framebuffer lost it), at the device pixel ratio.
  QImage grabFramebuffer();

  // glBasic::GlSurface
  bool hasUsableFormat() const override;
  void makeCurrent() override;
  void present() override;
  double innerWidth() const override;
  double innerHeight() const override;
  double devicePixelRatio() const override;
  std::uint64_t framebufferState() const override { return framebufferState_; }

signals:
  // A frame has been put on the screen.
  void frameSwapped();

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  class Surface;

  void initialize();
  // Makes the context current on the window, with the framebuffer object at
  // the view's size in device pixels bound; a new one holds no frame.
  bool useFramebuffer();
  // The frame in the framebuffer object, drawn again first when it is lost.
  void restoreFrame();
  // Copies the framebuffer object into the window and swaps, when the
  // window is on the screen.
  void putOnScreen();
  void repaintLater();

  Surface *surface_ = nullptr; // owned by its container, a child widget
  QWidget *container_ = nullptr;
  QSurfaceFormat format_;
  std::unique_ptr<QOpenGLContext> context_;
  std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
  std::function<void()> initializeHook_;
  std::function<void()> repaintHook_;
  bool initialized_ = false;
  // The framebuffer object holds the last presented frame.
  bool frameHeld_ = false;
  bool repaintPending_ = false;
  std::uint64_t framebufferState_ = 1;
};
