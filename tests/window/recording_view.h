// A shown view whose handlers record what reaches them: which handler, with
// which button and modifier codes and where.
#pragma once

#include "tests/support/mouse_events.h"
#include "window/mouse_codes.h"
#include "window/view_picture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// The numbers behind the button and modifier sets: 1 left, 2 right,
// 4 middle; 1 Shift, 2 Ctrl, 4 Alt.
inline int code(MouseButtons buttons) { return static_cast<int>(buttons); }
inline int code(ModifierKeys keys) { return static_cast<int>(keys); }

struct Delivered {
  char handler; // 'd'own, 'm'ove, 'u'p
  int button;
  int shift;
  float x;
  float y;
  friend bool operator==(const Delivered &, const Delivered &) = default;
};

inline std::ostream &operator<<(std::ostream &out, const Delivered &d) {
  return out << d.handler << " " << d.button << " " << d.shift << " (" << d.x
             << ", " << d.y << ")";
}

class ViewPictureTest : public testing::Test {
protected:
  void SetUp() override {
    view.resize(300, 200);
    auto record = [this](char handler) {
      return [this, handler](MouseButtons b, ModifierKeys s, float x, float y) {
        delivered.push_back({handler, code(b), code(s), x, y});
      };
    };
    view.setMouseDownHandler(record('d'));
    view.setMouseMoveHandler(record('m'));
    view.setMouseUpHandler(record('u'));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    delivered.clear();
  }

  // Sends a real Qt mouse event at (x, y) of the drawing area.
  void send(QEvent::Type type, QPointF at, Qt::MouseButton button,
            Qt::MouseButtons held, Qt::KeyboardModifiers modifiers) {
    testsupport::sendMouseInContents(view, type, at, button, held, modifiers);
  }

  // The same, sent to the GL window, which covers the drawing area.
  void sendToSurface(QEvent::Type type, QPointF at, Qt::MouseButton button,
                     Qt::MouseButtons held, Qt::KeyboardModifiers modifiers) {
    QWindow *surface = view.glView().surfaceWindow();
    QMouseEvent event(type, at, surface->mapToGlobal(at), button, held,
                      modifiers);
    QApplication::sendEvent(surface, &event);
  }

  ViewPicture view;
  std::vector<Delivered> delivered;
};
