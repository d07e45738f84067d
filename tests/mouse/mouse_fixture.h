// The shown main window, start-up done, with the timer stopped so that a
// test decides when a tick runs, and real Qt mouse events sent to its view
// and gauge at positions of their drawing areas.
#pragma once

#include "display/draw_items.h"
#include "display/gl_basic.h"
#include "display/pick.h"
#include "display/render_state.h"
#include "tests/support/form_controls.h"
#include "tests/support/mouse_events.h"
#include "tests/support/recording_messages.h"
#include "tests/support/shown_form.h"
#include "window/axis_picturebox.h"
#include "window/message_box.h"
#include "window/simulation_form.h"
#include "window/view_picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLocale>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// The read-out of the distance between two particles, as the window shows
// it.
inline QString distanceText(const physik::SimulationState &sim, int a, int b) {
  const float d = Vektor::vectorLength(Vektor::vectorFromTo(
      sim.particles[a].position, sim.particles[b].position));
  return QLocale().toString(static_cast<double>(d), 'g', 7);
}

class MouseTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testsupport::openForm(form, messages));
    ASSERT_TRUE(form->gl().hasContext);
    // One tick puts the 3-D frame on show and picks once.
    form->tick();
  }

  physik::SimulationState &sim() { return form->run().editState(); }
  ViewPicture *view() {
    return testsupport::child<ViewPicture>(*form, "anzeigePicture");
  }

  void press(QPointF at, Qt::MouseButton button,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    testsupport::sendMouseInContents(*view(), QEvent::MouseButtonPress, at,
                                     button, button, modifiers);
  }
  void release(QPointF at, Qt::MouseButton button) {
    testsupport::sendMouseInContents(*view(), QEvent::MouseButtonRelease, at,
                                     button, Qt::NoButton);
  }
  void move(QPointF at, Qt::MouseButtons held = Qt::NoButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    testsupport::sendMouseInContents(*view(), QEvent::MouseMove, at,
                                     Qt::NoButton, held, modifiers);
  }
  void dragOnGauge(QPointF at, Qt::MouseButtons held) {
    AxisPicturebox *gauge =
        testsupport::child<AxisPicturebox>(*form, "AxisPicturebox");
    testsupport::sendMouseInContents(*gauge, QEvent::MouseMove, at,
                                     Qt::NoButton, held);
  }

  // Where a particle lies in the 3-D view, in pixels of the drawing area,
  // with its window depth as z.
  Vektor::Vector3 onScreen(int particle) {
    return glBasic::projectPoint(form->gl(),
                                 sim().particles[particle].position);
  }
  QPointF at(const Vektor::Vector3 &p) { return QPointF(p.x, p.y); }

  // The particle nearest the eye: nothing can hide it from the pick.
  int frontParticle() {
    int front = 1;
    for (int i = 2; i <= sim().particleCount; ++i)
      if (onScreen(i).z < onScreen(front).z)
        front = i;
    return front;
  }

  // A particle more than 40 pixels from `particle` on the screen that the
  // pick finds under the pointer there; 0 when there is none.
  int pickableAwayFrom(int particle) {
    const Vektor::Vector3 f = onScreen(particle);
    for (int i = 1; i <= sim().particleCount; ++i) {
      const Vektor::Vector3 p = onScreen(i);
      if (std::hypot(p.x - f.x, p.y - f.y) > 40 && pickAt(at(p)) == i)
        return i;
    }
    return 0;
  }

  // Selects the particle as the user does, with a left click on it once the
  // pick finds it there; the timer stops, so that no tick moves it after.
  void selectWithAClick(int particle) {
    ASSERT_EQ(pickAt(at(onScreen(particle))), particle);
    press(at(onScreen(particle)), Qt::LeftButton);
    release(at(onScreen(particle)), Qt::LeftButton);
    testsupport::child<QTimer>(*form, "timer")->stop();
    ASSERT_EQ(form->run().selectedParticle(), particle);
  }

  // Moves the pointer to `where` and ticks, so that the pick looks there.
  std::int32_t pickAt(QPointF where) {
    move(where);
    form->tick();
    return form->run().pointedParticle();
  }

  void chooseFlatView() {
    testsupport::child<QCheckBox>(*form, "OGLcheckbox")
        ->setCheckState(Qt::Unchecked);
    form->tick();
    ASSERT_FALSE(view()->glViewShown());
  }

  testsupport::RecordingMessages messages;
  std::unique_ptr<SimulationForm> form;
};
