// The window when a step meets a value that is not finite: the run stops,
// the user is told in a message box, and everything else goes on working.
// While that box is open no tick runs.
#include "invariants.h"
#include "tests/support/form_controls.h"

#include "display/draw_items.h"
#include "display/gl_basic.h"
#include "display/pick.h"
#include "display/render_state.h"
#include "simulation/time_step.h"
#include "tests/support/mouse_events.h"
#include "tests/support/recording_messages.h"
#include "tests/support/shown_form.h"
#include "window/message_box.h"
#include "window/simulation_form.h"
#include "window/view_picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

class NonFiniteWindowTest : public testing::Test {
protected:
  void open(physik::Messages &messages) {
    ASSERT_NO_FATAL_FAILURE(testsupport::openForm(form, messages));
    form->tick();
  }

  physik::SimulationState &sim() { return form->run().editState(); }
  ViewPicture *view() {
    return testsupport::child<ViewPicture>(*form, "anzeigePicture");
  }

  void send(QEvent::Type type, QPointF at, Qt::MouseButton button,
            Qt::MouseButtons held,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    testsupport::sendMouseInContents(*view(), type, at, button, held,
                                     modifiers);
  }

  // The particle nearest the eye, and where it lies on the view.
  int frontParticle() {
    int front = 1;
    auto depth = [&](int i) {
      return glBasic::projectPoint(form->gl(), sim().particles[i].position).z;
    };
    for (int i = 2; i <= sim().particleCount; ++i)
      if (depth(i) < depth(front))
        front = i;
    return front;
  }
  QPointF onScreen(int i) {
    const Vektor::Vector3 p =
        glBasic::projectPoint(form->gl(), sim().particles[i].position);
    return {p.x, p.y};
  }

  std::unique_ptr<SimulationForm> form;
};

TEST_F(NonFiniteWindowTest, StopsTheRunSaysSoAndTheWindowStaysUsable) {
  testsupport::RecordingMessages messages;
  open(messages);
  QTest::mouseClick(testsupport::child<QPushButton>(*form, "pauseButton"),
                    Qt::LeftButton);
  for (int k = 0; k < 3; ++k)
    form->tick();
  ASSERT_EQ(sim().stepCount, 3);

  const int spoilt = frontParticle();
  sim().particles[spoilt].velocity.x = notANumber;
  const Vektor::Vector3 where = sim().particles[spoilt].position;
  form->tick();
  EXPECT_EQ(sim().paused, true);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], physik::nonFiniteStopMessage);
  EXPECT_EQ(sim().stepCount, 3);
  EXPECT_EQ(sim().particles[spoilt].position.x, where.x);

  // Paused ticks draw the last good state; the gestures work on it.
  for (int k = 0; k < 3; ++k)
    form->tick();
  const QPointF there = onScreen(spoilt);
  send(QEvent::MouseMove, there, Qt::NoButton, Qt::NoButton);
  form->tick();
  ASSERT_EQ(form->run().pointedParticle(), spoilt);
  send(QEvent::MouseButtonPress, there, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, there, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(form->run().selectedParticle(), spoilt);
  send(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
  send(QEvent::MouseMove, {140, 90}, Qt::NoButton, Qt::RightButton);
  send(QEvent::MouseMove, {140, 80}, Qt::NoButton, Qt::RightButton,
       Qt::ShiftModifier);
  send(QEvent::MouseButtonRelease, {140, 80}, Qt::RightButton, Qt::NoButton);
  form->tick();

  // The user takes the spoilt particle out in the flat view, with a right
  // press away from every particle, and runs on.
  QTest::mouseClick(
      testsupport::child<QCheckBox>(*form, "OGLcheckbox"), Qt::LeftButton, {},
      QPoint(6, testsupport::child<QCheckBox>(*form, "OGLcheckbox")->height() /
                    2));
  form->tick();
  ASSERT_FALSE(view()->glViewShown());
  send(QEvent::MouseButtonPress, {3, 3}, Qt::RightButton, Qt::RightButton);
  send(QEvent::MouseButtonRelease, {3, 3}, Qt::RightButton, Qt::NoButton);
  testsupport::child<QTimer>(*form, "timer")->stop();
  EXPECT_EQ(sim().particleCount, 91);
  EXPECT_EQ(form->run().selectedParticle(), 0);

  QTest::mouseClick(testsupport::child<QPushButton>(*form, "pauseButton"),
                    Qt::LeftButton);
  for (int k = 0; k < 20; ++k) {
    form->tick();
    ASSERT_EQ(stress::checkSimulation(sim()), "");
  }
  EXPECT_EQ(sim().stepCount, 23);
  EXPECT_EQ(sim().paused, false);
  EXPECT_EQ(messages.shown.size(), 1u);
}

// The stop shown by a tick, in a real box with its own event loop: the run
// stays still while it is open and goes on once it is closed.
TEST_F(NonFiniteWindowTest, NoTickRunsWhileTheRealMessageBoxIsOpen) {
  MessageBoxMessages messages;
  open(messages);
  messages.setParent(form.get());

  QString text;
  std::int64_t stepsWhenOpened = -1;
  std::int64_t stepsBeforeClosing = -1;
  bool closed = false;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr)
      return;
    watch.stop();
    text = box->text();
    // Mended and running again, so that any tick that ran now would count
    // a step.
    sim().particles[5].velocity.y = 0;
    sim().paused = false;
    stepsWhenOpened = sim().stepCount;
    QTimer::singleShot(200, box, [&, box] {
      stepsBeforeClosing = sim().stepCount;
      box->button(QMessageBox::Ok)->click();
      closed = true;
    });
  });
  watch.start();

  sim().particles[5].velocity.y = notANumber;
  testsupport::child<QTimer>(*form, "timer")->start();
  QTest::mouseClick(testsupport::child<QPushButton>(*form, "pauseButton"),
                    Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(closed, 20000);

  EXPECT_EQ(text, QString::fromUtf8(physik::nonFiniteStopMessage.data(),
                                    physik::nonFiniteStopMessage.size()));
  EXPECT_EQ(stepsBeforeClosing, stepsWhenOpened);
  // Once it is closed the ticks go on.
  QTRY_VERIFY_WITH_TIMEOUT(sim().stepCount >= stepsWhenOpened + 3, 20000);
  testsupport::child<QTimer>(*form, "timer")->stop();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A box shown from outside a tick, as any handler of the window would show
// one: the timer is free to fire in the box's event loop, and the ticks must
// still wait for it to close.
TEST_F(NonFiniteWindowTest, NoTickRunsWhileABoxFromAnotherHandlerIsOpen) {
  MessageBoxMessages messages;
  open(messages);
  messages.setParent(form.get());
  sim().paused = false;
  std::int64_t stepsWhenOpened = -1;
  std::int64_t stepsBeforeClosing = -1;
  QTimer::singleShot(0, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    stepsWhenOpened = sim().stepCount;
    QTimer::singleShot(200, box, [&, box] {
      stepsBeforeClosing = sim().stepCount;
      box->button(QMessageBox::Ok)->click();
    });
  });
  testsupport::child<QTimer>(*form, "timer")->start();
  sim().messages->showMessage("alarm");

  EXPECT_EQ(stepsWhenOpened, 0);
  EXPECT_EQ(stepsBeforeClosing, 0);
  QTRY_VERIFY_WITH_TIMEOUT(sim().stepCount >= 3, 20000);
  testsupport::child<QTimer>(*form, "timer")->stop();
}

} // namespace
