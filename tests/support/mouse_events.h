// Real Qt mouse events for the tests, sent the way the toolkit delivers
// them to a widget.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

namespace testsupport {

// A mouse event at `at` of the drawing area of `target` (inside its frame).
// `button` is the button pressed or released (NoButton for a move), `held`
// the buttons down while it happens.
inline void
sendMouseInContents(QWidget &target, QEvent::Type type, QPointF at,
                    Qt::MouseButton button, Qt::MouseButtons held,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointF local = at + QPointF(target.contentsRect().topLeft());
  QMouseEvent event(type, local, target.mapToGlobal(local), button, held,
                    modifiers);
  QApplication::sendEvent(&target, &event);
}

} // namespace testsupport
