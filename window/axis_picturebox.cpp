/*
 * Keeps the drawing in step with the frame's contents area: the picture is resized with the
 * widget, painted at that area's corner, and mouse positions are counted from the same corner.
 */
#include "window/axis_picturebox.h"

#include "window/mouse_codes.h"
#include "window/picture_frame.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <utility>

AxisPicturebox::AxisPicturebox(QWidget *parent)
    : QFrame(parent), picture_(palette().color(QPalette::Window),
                               palette().color(QPalette::WindowText)) {
  setPictureBorder(*this);
  setAutoFillBackground(true);
  // Without tracking, Qt delivers moves only while a button is held.
  setMouseTracking(true);
  picture_.resize(contentsRect().size());
}

void AxisPicturebox::setMouseMoveHandler(MouseHandler handler) {
  mouseMove_ = std::move(handler);
}

void AxisPicturebox::paintEvent(QPaintEvent *event) {
  {
    // The inner block ends this painter before the base class paints the border, since a widget
    // takes one active painter at a time.
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), picture_.image());
  }
  QFrame::paintEvent(event);
}

void AxisPicturebox::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  picture_.resize(contentsRect().size());
}

void AxisPicturebox::mouseMoveEvent(QMouseEvent *event) {
  if (!mouseMove_)
    return;
  const QPointF p = event->position() - contentsRect().topLeft();
  mouseMove_(heldButtonsCode(event->buttons()),
             modifierCode(event->modifiers()), static_cast<float>(p.x()),
             static_cast<float>(p.y()));
}
