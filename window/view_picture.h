// The view of the main window. It carries both pictures of the assembly: the
// OpenGL surface of the 3-D display, shown while "OGL" is ticked, and the
// flat view's canvas, a white image that keeps its drawing until the next
// flat draw. Mouse events reach the view itself in either mode.
//
// When the flat picture is chosen, the last 3-D frame stays on show until
// the flat view first draws (a paused run does not draw it): the view keeps
// the frame as an image and paints it in place of the flat canvas, so the
// axis gauge still lies over it.
#pragma once

#include "window/gl_view.h"
#include "window/image_picture.h"
#include "window/mouse_codes.h"

#include <QFrame>
#include <QImage>

#include <cstdint>

#include <QPoint>

#include <functional>

class QPainter;

class ViewPicture : public QFrame {
  Q_OBJECT

public:
  // (button, shift, x, y) as in window/mouse_codes.h, x and y in pixels of
  // the drawing area.
  using MouseHandler =
      std::function<void(MouseButtons, ModifierKeys, float, float)>;
  // Paints what lies over the flat picture; given the picture's top-left.
  using OverPainter = std::function<void(QPainter &, QPoint)>;

  explicit ViewPicture(QWidget *parent = nullptr);

  GlView &glView() { return *glView_; }
  ImagePicture &flatPicture() { return flatPicture_; }

  // Which picture is on show: the 3-D surface or the flat canvas (with the
  // last 3-D frame on it until the flat view first draws).
  void showGlView(bool shown);
  bool glViewShown() const;

  // The drawing area, inside the border, in logical pixels.
  double innerWidth() const { return contentsRect().width(); }
  double innerHeight() const { return contentsRect().height(); }

  void setMouseDownHandler(MouseHandler handler);
  void setMouseMoveHandler(MouseHandler handler);
  void setMouseUpHandler(MouseHandler handler);
  void setOverPainter(OverPainter painter);

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  void deliver(const MouseHandler &handler, MouseButtons button,
               QMouseEvent *event);

  GlView *glView_;
  ImagePicture flatPicture_;
  // The 3-D frame on show when the flat picture was chosen, and the flat
  // canvas's clear count then: it is shown until the next clear.
  QImage keptFrame_;
  std::uint64_t keptUntilClear_ = 0;
  MouseHandler mouseDown_;
  MouseHandler mouseMove_;
  MouseHandler mouseUp_;
  OverPainter overPainter_;
};
