// The shown window, active, with a wall clock the test moves; its controls
// reached by name, mouse events sent to its view, and keys pressed as a
// user presses them: to whatever widget has the focus.
#pragma once

#include "tests/support/form_controls.h"
#include "tests/support/manual_time.h"
#include "tests/support/mouse_events.h"
#include "tests/support/recording_messages.h"
#include "tests/support/shown_form.h"
#include "tests/support/state_bits.h"
#include "window/message_box.h"
#include "window/simulation_form.h"
#include "window/view_picture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class RunControlTest : public testing::Test {
public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testsupport::openForm(form, messages, time));
  }

  physik::SimulationState &sim() { return form->run().editState(); }
  template <class Control = QWidget> Control *child(const char *name) {
    return testsupport::child<Control>(*form, name);
  }
  void click(const char *name) {
    QTest::mouseClick(child(name), Qt::LeftButton);
  }
  ViewPicture *view() { return child<ViewPicture>("anzeigePicture"); }
  QCheckBox *oglBox() { return child<QCheckBox>("OGLcheckbox"); }
  QString attractionCaption() {
    return child<QPushButton>("attractionButton")->text();
  }
  void ticks(int count) {
    for (int k = 0; k < count; ++k)
      form->tick();
  }

  // A real mouse event at `at` of the view's drawing area.
  void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button,
             Qt::MouseButtons held,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    testsupport::sendMouseInContents(*view(), type, at, button, held,
                                     modifiers);
  }
  void press(QPointF at, Qt::MouseButton button) {
    mouse(QEvent::MouseButtonPress, at, button, button);
  }
  void release(QPointF at, Qt::MouseButton button) {
    mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  void move(QPointF at, Qt::MouseButtons held = Qt::NoButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    mouse(QEvent::MouseMove, at, Qt::NoButton, held, modifiers);
  }

  // A key pressed and released with `focus` holding the focus (null: the
  // window itself, with nothing focused). The window is made the active one
  // just before, with no event handled in between: tests running at the same
  // time on the same X server take the X focus from each other.
  void key(QWidget *focus, Qt::Key key,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QApplication::setActiveWindow(form.get());
    QWidget *target = focus != nullptr ? focus : form.get();
    if (focus != nullptr)
      focus->setFocus(Qt::OtherFocusReason);
    else if (QWidget *focused = QApplication::focusWidget())
      focused->clearFocus();
    ASSERT_TRUE(focus == nullptr || focus->hasFocus());
    QTest::keyClick(target, key, modifiers);
  }

  QWidget *glSurface() { return &view()->glView(); }

  // The 3-D frame on show.
  QImage frame() { return view()->glView().grabFramebuffer(); }

  testsupport::ManualTime time;
  testsupport::RecordingMessages messages;
  std::unique_ptr<SimulationForm> form;
};
