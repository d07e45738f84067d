// The axis gauge of the flat view: a small picture box in the system's
// window colours that keeps what is drawn on it and repaints from it.
#pragma once

#include "window/image_picture.h"
#include "window/mouse_codes.h"

#include <QFrame>

#include <functional>

class AxisPicturebox : public QFrame {
  Q_OBJECT

public:
  // (button, shift, x, y) as in window/mouse_codes.h, x and y in pixels of
  // the drawing area.
  using MouseHandler =
      std::function<void(MouseButtons, ModifierKeys, float, float)>;

  explicit AxisPicturebox(QWidget *parent = nullptr);

  ImagePicture &picture() { return picture_; }
  void setMouseMoveHandler(MouseHandler handler);

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

private:
  ImagePicture picture_;
  MouseHandler mouseMove_;
};
