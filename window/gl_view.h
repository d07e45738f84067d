// The Qt widget that carries the 3-D view's OpenGL context.
//
// The view is a native window of its own (a QWindow with its own context,
// embedded in the widget with a window container), so a frame goes to the
// screen with one buffer swap: Qt never composites it into the main window,
// which on a software renderer would cost more than drawing the frame.
//
// The display draws straight into the window's back buffer whenever it likes
// (in the timer tick, after makeCurrent) and presents with present(), which
// swaps at once. The back buffer keeps the frame after the swap (Mesa's
// software renderer copies it to the window and keeps it; the tests check
// it), so what is drawn over the frame on show (the selection line) goes
// over that frame, and an expose (the window shown again, uncovered) only
// swaps again. A new size gives the window new buffers without the frame:
// it is drawn again with the repaint hook and swapped.
//
// The window takes no input of its own: the pointer's events go to the
// widgets under it, as if it were not there, and keyboard focus stays with
// the widgets. Events that reach it all the same (sent to it directly) are
// passed on: mouse events to the first widget from the view up that takes
// them, at the same logical position; key events to the view, from where
// they travel up to the main window like those of any other child widget.
#pragma once

#include "display/gl_surface.h"

#include <QImage>
#include <QSurfaceFormat>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QEvent;
class QOpenGLContext;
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
  // the window lost the frame it showed.
  void setRepaintHook(std::function<void()> hook);

  // The format of the context made at the first show; the program's default
  // format unless set before.
  void setFormat(const QSurfaceFormat &format);
  QSurfaceFormat format() const { return format_; }
  // The view's context, or nullptr before the first show or when none could
  // be made.
  QOpenGLContext *context() const { return context_.get(); }
  // The native window the frames are swapped on.
  QWindow *surfaceWindow() const;
  // The frame the view shows, read back from the back buffer, which holds it
  // after the swap, at the device pixel ratio. Null without a context.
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
  bool useContext();
  // The window shows nothing it was given: draw the frame again and swap.
  void frameLost();
  void swap();
  // Passes an input event of the window on to the widgets (see above).
  void forwardInput(QEvent *event);

  Surface *surface_ = nullptr; // owned by its container, a child widget
  QWidget *container_ = nullptr;
  QSurfaceFormat format_;
  std::unique_ptr<QOpenGLContext> context_;
  std::function<void()> initializeHook_;
  std::function<void()> repaintHook_;
  bool initialized_ = false;
  // The window was given a new size and has no frame yet.
  bool framePending_ = false;
  // Changes whenever the window's content changes other than by the
  // display's own drawing: at every present, and when the window lost its
  // frame and it was drawn again.
  std::uint64_t framebufferState_ = 1;
};
