// The view of the main window. It carries both pictures of the assembly: the
// OpenGL surface of the 3-D display, shown while "OGL" is ticked, and the
// flat view's canvas, a white image that keeps its drawing until the next
// flat draw. Mouse events reach the view itself in either mode.
#pragma once

#include "window/gl_view.h"
#include "window/image_picture.h"
#include "window/mouse_codes.h"

#include <QFrame>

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

  // Which picture is on show: the 3-D surface or the flat canvas.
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
  MouseHandler mouseDown_;
  MouseHandler mouseMove_;
  MouseHandler mouseUp_;
  OverPainter overPainter_;
};
