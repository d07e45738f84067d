/*
 * Shows either an OpenGL child widget or a flat image painted by the frame itself, and passes
 * mouse events on in drawing-area coordinates. The child's hidden state is the only record of
 * which picture is chosen: showGlView changes it and paintEvent reads it. Both pictures are fitted
 * to the contents rectangle at construction and on every resize.
 */
#include "window/view_picture.h"

#include "window/mouse_codes.h"
#include "window/picture_frame.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <utility>

ViewPicture::ViewPicture(QWidget *parent)
    : QFrame(parent), glView_(new GlView(this)),
      flatPicture_(Qt::white, Qt::black) {
  setPictureBorder(*this);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  // Moves without a button held matter too: the pick follows the pointer.
  setMouseTracking(true);
  // The gestures belong to the view whichever picture is on show.
  glView_->setAttribute(Qt::WA_TransparentForMouseEvents);
  glView_->setGeometry(contentsRect());
  flatPicture_.resize(contentsRect().size());
}

void ViewPicture::showGlView(bool shown) {
  // A repeated call for the flat picture would otherwise grab a new frame and cover what the flat
  // view has drawn since.
  if (shown == glViewShown())
    return;
  if (shown) {
    keptFrame_ = QImage();
  } else {
    keptFrame_ = glView_->grabFramebuffer();
    keptUntilClear_ = flatPicture_.clears();
  }
  glView_->setVisible(shown);
  update();
}

// Asks isHidden because isVisible is also false when merely the surrounding window is hidden.
bool ViewPicture::glViewShown() const { return !glView_->isHidden(); }

void ViewPicture::setMouseDownHandler(MouseHandler handler) {
  mouseDown_ = std::move(handler);
}

void ViewPicture::setMouseMoveHandler(MouseHandler handler) {
  mouseMove_ = std::move(handler);
}

void ViewPicture::setMouseUpHandler(MouseHandler handler) {
  mouseUp_ = std::move(handler);
}

void ViewPicture::setOverPainter(OverPainter painter) {
  overPainter_ = std::move(painter);
}

void ViewPicture::paintEvent(QPaintEvent *event) {
  if (!glViewShown()) {
    // A changed count means the flat view has begun a new drawing: kept at 7, the frame goes at
    // the first paint that finds 8.
    if (flatPicture_.clears() != keptUntilClear_)
      keptFrame_ = QImage();
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(),
                      keptFrame_.isNull() ? flatPicture_.image() : keptFrame_);
    if (overPainter_)
      overPainter_(painter, contentsRect().topLeft());
  }
  QFrame::paintEvent(event);
}

void ViewPicture::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  glView_->setGeometry(contentsRect());
  flatPicture_.resize(contentsRect().size());
}

void ViewPicture::mousePressEvent(QMouseEvent *event) {
  const MouseButtons button = buttonCode(event->button());
  if (button != MouseButtons::none)
    deliver(mouseDown_, button, event);
}

void ViewPicture::mouseMoveEvent(QMouseEvent *event) {
  deliver(mouseMove_, heldButtonsCode(event->buttons()), event);
}

void ViewPicture::mouseReleaseEvent(QMouseEvent *event) {
  const MouseButtons button = buttonCode(event->button());
  if (button != MouseButtons::none)
    deliver(mouseUp_, button, event);
}

void ViewPicture::deliver(const MouseHandler &handler, MouseButtons button,
                          QMouseEvent *event) {
  if (!handler)
    return;
  // Event positions include the border: with a 2 pixel border, (12, 7) becomes (10, 5). A drag
  // that leaves the view can give negative values.
  const QPointF p = event->position() - contentsRect().topLeft();
  handler(button, modifierCode(event->modifiers()), static_cast<float>(p.x()),
          static_cast<float>(p.y()));
}
