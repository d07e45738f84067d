// Pulling a particle with Ctrl + left drag and pinning with the pin key and
// Ctrl + right press, with real mouse events on the 3-D view and the steps
// of the window's own ticks.
#include "mouse_fixture.h"

#include "display/camera_moves.h"
#include "display/colour_scheme.h"
#include "display/scene_build.h"
#include "run/run.h"
#include "simulation/pull.h"
#include "tests/support/distance.h"
#include "tests/support/state_bits.h"
#include "view/pointer_plane.h"

#include <QMessageBox>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Vektor::Vector3;

using testsupport::distance;

// How far particle i lies from the middle of all particles: a pull that
// deforms the shell draws it out, whereas the whole shell drifting with the
// momentum the pull gave it changes nothing.
double reach(const physik::SimulationState &sim, int i) {
  double x = 0, y = 0, z = 0;
  for (int k = 1; k <= sim.particleCount; ++k) {
    x += sim.particles[k].position.x;
    y += sim.particles[k].position.y;
    z += sim.particles[k].position.z;
  }
  const double n = sim.particleCount;
  const Vector3 &p = sim.particles[i].position;
  return std::hypot(p.x - x / n, p.y - y / n, p.z - z / n);
}

std::vector<std::string> texts(const QStringList &lines) {
  std::vector<std::string> out;
  for (const QString &line : lines)
    out.push_back(line.toStdString());
  return out;
}

class PullPinTest : public MouseTest {
protected:
  void ctrlPress(QPointF where, Qt::MouseButton button) {
    press(where, button, Qt::ControlModifier);
  }
  void drag(QPointF where) { move(where, Qt::LeftButton, Qt::ControlModifier); }

  // The point under `where` in the plane facing the camera through the
  // point the pull began at.
  Vector3 planePoint(QPointF where) {
    const std::optional<Vector3> p = view::pointerInFacingPlane(
        form->gl().cameraFrame, glBasic::perspectiveOf(form->gl()), where.x(),
        where.y(), sim().pull.start);
    EXPECT_TRUE(p.has_value());
    return p.value_or(Vector3{});
  }

  // The particle farthest from `particle`.
  int farthestFrom(int particle) {
    int far = 1;
    for (int i = 2; i <= sim().particleCount; ++i)
      if (distance(sim().particles[i].position,
                   sim().particles[particle].position) >
          distance(sim().particles[far].position,
                   sim().particles[particle].position))
        far = i;
    return far;
  }

  // The colour of the frame on show at a logical position.
  QColor frameColour(QPointF where) {
    const QImage frame = view()->glView().grabFramebuffer();
    const double ratio = view()->glView().devicePixelRatioF();
    return frame.pixelColor(int(std::floor(where.x() * ratio)),
                            int(std::floor(where.y() * ratio)));
  }

  // A pixel of a line drawn in `colour`, darkened by the fog as deep
  // items are.
  void expectShade(const QColor &pixel, const ogl::Rgb &colour) {
    const double shade =
        std::max({pixel.redF(), pixel.greenF(), pixel.blueF()});
    EXPECT_GT(shade, 0.2);
    EXPECT_NEAR(pixel.redF(), shade * colour.red, 0.1);
    EXPECT_NEAR(pixel.greenF(), shade * colour.green, 0.1);
    EXPECT_NEAR(pixel.blueF(), shade * colour.blue, 0.1);
  }

  // The pointer on the particle nearest the eye, picked there by a tick.
  int pointAtFront() {
    const int front = frontParticle();
    EXPECT_EQ(pickAt(at(onScreen(front))), front);
    return front;
  }

  void pressKey(Qt::Key key) {
    QApplication::setActiveWindow(form.get());
    if (QWidget *focused = QApplication::focusWidget())
      focused->clearFocus();
    QTest::keyClick(form.get(), key);
  }
};

// The pulled particle follows the pointer: its distance to the anchor
// under the pointer shrinks over the ticks, far more than the far side of
// the shell moves, against a run of the same steps without the pull; the
// released shell relaxes towards that run again.
TEST_F(PullPinTest, ACtrlDragPullsTheParticleTheShellDeformsAndRelaxesAfter) {
  // Both runs settle first, so that what moves afterwards is the pull's.
  run::Run unpulled(messages);
  for (int k = 0; k < 400; ++k) {
    form->run().step();
    unpulled.step();
  }
  ASSERT_EQ(testsupport::stateBits(sim()),
            testsupport::stateBits(unpulled.state()));
  // A particle on the shell's outline, dragged outwards across the screen:
  // the facing plane holds the way out of the shell.
  const Vector3 middle = glBasic::projectPoint(form->gl(), {0, 0, 0});
  int front = 0;
  for (int i = 1; i <= sim().particleCount; ++i)
    if ((front == 0 || onScreen(i).x > onScreen(front).x) &&
        pickAt(at(onScreen(i))) == i)
      front = i;
  ASSERT_NE(front, 0);
  ASSERT_EQ(pickAt(at(onScreen(front))), front);
  const int far = farthestFrom(front);
  const QPointF grabbedAt = at(onScreen(front));
  const QPointF outwards = grabbedAt - QPointF(middle.x, middle.y);
  ctrlPress(grabbedAt, Qt::LeftButton);
  ASSERT_TRUE(physik::pulling(sim()));
  EXPECT_EQ(sim().pull.particle, front);
  EXPECT_TRUE(
      testsupport::sameBits(sim().pull.start, sim().particles[front].position));
  EXPECT_LT(distance(sim().pull.anchor, sim().pull.start), 1e-2);
  // Ctrl + left pulls instead of selecting.
  EXPECT_EQ(form->run().selectedParticle(), 0);

  const QPointF to =
      grabbedAt + outwards * (40 / std::hypot(outwards.x(), outwards.y()));
  drag(to);
  const Vector3 anchor = sim().pull.anchor;
  // The view hands the handlers its positions as floats.
  EXPECT_TRUE(testsupport::sameBits(
      anchor, planePoint(QPointF(float(to.x()), float(to.y())))));
  ASSERT_GT(distance(anchor, sim().pull.start), 15);

  form->run().togglePause();
  std::vector<double> gaps{distance(sim().particles[front].position, anchor)};
  for (int tick = 1; tick <= 60; ++tick) {
    form->tick();
    unpulled.step();
    if (tick % 10 == 0) {
      gaps.push_back(distance(sim().particles[front].position, anchor));
      EXPECT_LT(gaps.back(), gaps[gaps.size() - 2]) << "by tick " << tick;
    }
  }
  EXPECT_EQ(sim().stepCount, unpulled.state().stepCount);
  EXPECT_LT(gaps.back(), 0.85 * gaps.front());
  // Drawn out of the shell, while the far side stays about where it was.
  const double drawnOut = reach(sim(), front) - reach(unpulled.state(), front);
  const double farMoved =
      std::fabs(reach(sim(), far) - reach(unpulled.state(), far));
  EXPECT_GT(drawnOut, 5);
  EXPECT_LT(farMoved, drawnOut / 2);

  // The frame shows the pull's line in its own colour halfway along it.
  const Vector3 from = onScreen(front);
  const Vector3 end = glBasic::projectPoint(form->gl(), anchor);
  expectShade(frameColour({(from.x + end.x) / 2, (from.y + end.y) / 2}),
              ogl::pullLineColour(form->colourScheme()));

  release(to, Qt::LeftButton);
  EXPECT_FALSE(sim().pull.active);
  for (int tick = 0; tick < 200; ++tick) {
    form->tick();
    unpulled.step();
  }
  EXPECT_LT(std::fabs(reach(sim(), front) - reach(unpulled.state(), front)),
            drawnOut / 10);
}

// Undo takes the whole drag back, with every step taken while it lasted;
// redo gives it back as it ended.
TEST_F(PullPinTest, UndoTakesBackTheWholeDragAndRedoGivesItBack) {
  const int front = pointAtFront();
  const std::vector<std::uint32_t> before = testsupport::stateBits(sim());
  const QPointF grabbedAt = at(onScreen(front));
  ctrlPress(grabbedAt, Qt::LeftButton);
  drag(grabbedAt + QPointF(40, 0));
  for (int k = 0; k < 5; ++k)
    form->stepForward();
  drag(grabbedAt + QPointF(40, 30));
  for (int k = 0; k < 5; ++k)
    form->stepForward();
  release(grabbedAt + QPointF(40, 30), Qt::LeftButton);
  ASSERT_FALSE(sim().pull.active);
  const std::vector<std::uint32_t> after = testsupport::stateBits(sim());
  ASSERT_NE(after, before);

  form->undo();
  EXPECT_EQ(testsupport::stateBits(sim()), before);
  EXPECT_FALSE(sim().pull.active);
  form->redo();
  EXPECT_EQ(testsupport::stateBits(sim()), after);
}

// The window hands the run nothing but the pull's begin, moves and end:
// the same actions at the same steps on a run of its own give the window's
// state bit for bit.
TEST_F(PullPinTest, ADragIsTheRunsPullActionsAndNothingElse) {
  run::Run replay(messages);
  ASSERT_EQ(testsupport::stateBits(replay.state()),
            testsupport::stateBits(sim()));
  const int front = pointAtFront();
  const QPointF grabbedAt = at(onScreen(front));
  form->run().togglePause();
  replay.togglePause();
  ctrlPress(grabbedAt, Qt::LeftButton);
  replay.beginPull(front, sim().pull.anchor);
  for (int k = 1; k <= 6; ++k) {
    drag(grabbedAt + QPointF(8 * k, -5 * k));
    replay.movePull(sim().pull.anchor);
    for (int tick = 0; tick < 5; ++tick) {
      form->tick();
      replay.step();
    }
  }
  release(grabbedAt + QPointF(48, -30), Qt::LeftButton);
  replay.endPull();
  for (int tick = 0; tick < 20; ++tick) {
    form->tick();
    replay.step();
  }
  EXPECT_EQ(testsupport::stateBits(sim()),
            testsupport::stateBits(replay.state()));
}

// The pin key and Ctrl + right press pin and unpin the particle under the
// pointer; a pinned particle stays put, bit for bit, through a kick and the
// ticks after it, inside its square.
TEST_F(PullPinTest, ThePinKeyAndCtrlRightPressPinAndUnpinThePointedParticle) {
  const int front = pointAtFront();
  const QPointF there = at(onScreen(front));
  pressKey(Qt::Key_H);
  EXPECT_TRUE(sim().particles[front].pinned);
  ctrlPress(there, Qt::RightButton);
  EXPECT_FALSE(sim().particles[front].pinned);
  ctrlPress(there, Qt::RightButton);
  ASSERT_TRUE(sim().particles[front].pinned);
  // Ctrl + right pins instead of marking the partners.
  for (int i = 1; i <= sim().particleCount; ++i)
    EXPECT_FALSE(sim().particles[i].marked) << i;

  // With nothing under the pointer neither pins anything.
  ASSERT_EQ(pickAt({3, 3}), 0);
  pressKey(Qt::Key_H);
  ctrlPress({3, 3}, Qt::RightButton);
  int pinned = 0;
  for (int i = 1; i <= sim().particleCount; ++i)
    pinned += sim().particles[i].pinned;
  EXPECT_EQ(pinned, 1);

  const Vector3 held = sim().particles[front].position;
  const int far = farthestFrom(front);
  const Vector3 farBefore = sim().particles[far].position;
  form->run().kick();
  form->run().togglePause();
  for (int tick = 0; tick < 100; ++tick) {
    form->tick();
    ASSERT_TRUE(testsupport::sameBits(sim().particles[front].position, held));
    ASSERT_TRUE(testsupport::sameBits(sim().particles[front].velocity,
                                      Vector3{0, 0, 0}));
  }
  EXPECT_GT(distance(sim().particles[far].position, farBefore), 0.1);

  // The square's right side, half a side right of the particle.
  const Vector3 side = glBasic::projectPoint(
      form->gl(), Vektor::pointAlong(held, form->gl().cameraFrame.ex,
                                     ogl::pinMarkerHalfSide));
  expectShade(frameColour({side.x, side.y}),
              ogl::pinMarkerColour(form->colourScheme()));
}

// The information panel ends with the pin count while any particle is
// pinned, and with the pull's particle, force and displacement while it
// pulls; without either it is as before.
TEST_F(PullPinTest, TheInformationPanelTellsThePinsAndThePull) {
  // The lines beyond those of a run without pins and pull.
  const qsizetype plain = form->infoLines().size();
  const auto added = [&] { return texts(form->infoLines().mid(plain)); };
  const int front = pointAtFront();
  pressKey(Qt::Key_H);
  EXPECT_EQ(added(), std::vector<std::string>{"pinned particles 1"});
  pressKey(Qt::Key_H);
  EXPECT_EQ(form->infoLines().size(), plain);

  const QPointF grabbedAt = at(onScreen(front));
  ctrlPress(grabbedAt, Qt::LeftButton);
  drag(grabbedAt + QPointF(-50, 20));
  form->stepForward();
  form->stepForward();
  const double force = Vektor::vectorLength(physik::pullForce(sim()));
  const double moved =
      distance(sim().particles[front].position, sim().pull.start);
  ASSERT_GT(moved, 0);
  EXPECT_EQ(
      added(),
      texts({QStringLiteral("pulling particle %1").arg(front),
             QStringLiteral("pull force %1").arg(force, 0, 'f', 3),
             QStringLiteral("pull displacement %1").arg(moved, 0, 'f', 2)}));
  release(grabbedAt, Qt::LeftButton);
  EXPECT_EQ(form->infoLines().size(), plain);
}

// Away from the particles Ctrl + left pulls nothing and turns nothing, a
// plain left press on a particle selects it as ever, and a right drag on
// empty space orbits as without a pull.
TEST_F(PullPinTest, OtherPressesAndDragsDoWhatTheyDidBefore) {
  ASSERT_EQ(pickAt({3, 3}), 0);
  const Vektor::CoordFrame camera = form->gl().cameraFrame;
  const std::vector<std::uint32_t> before = testsupport::stateBits(sim());
  ctrlPress({3, 3}, Qt::LeftButton);
  drag({60, 40});
  release({60, 40}, Qt::LeftButton);
  EXPECT_FALSE(sim().pull.active);
  EXPECT_EQ(testsupport::stateBits(sim()), before);
  EXPECT_TRUE(testsupport::sameBits(form->gl().cameraFrame, camera));

  const int front = pointAtFront();
  press(at(onScreen(front)), Qt::LeftButton);
  release(at(onScreen(front)), Qt::LeftButton);
  EXPECT_EQ(form->run().selectedParticle(), front);
  EXPECT_FALSE(sim().pull.active);

  glBasic::ViewState expected = form->gl();
  glBasic::orbitCamera(expected, form->gestures().lookTarget,
                       sim().unitFrame.ez, 10, 25);
  ASSERT_EQ(pickAt({3, 3}), 0);
  press({3, 3}, Qt::RightButton);
  move({28, 13}, Qt::RightButton);
  EXPECT_TRUE(
      testsupport::sameBits(form->gl().cameraFrame, expected.cameraFrame));
  EXPECT_FALSE(sim().pull.active);
}

// A pull the run came with, which no drag of the window holds (a state
// file's, or one begun from Python), keeps pulling through the ticks and
// lets go at a left click on the view, in either view; a right press leaves
// it be.
TEST_F(PullPinTest, ALeftClickLetsGoOfAPullNoDragHolds) {
  ASSERT_EQ(pickAt({3, 3}), 0);
  for (const bool threeD : {true, false}) {
    SCOPED_TRACE(threeD ? "3-D view" : "flat view");
    const qsizetype plain = form->infoLines().size();
    const Vector3 &pulled = sim().particles[5].position;
    ASSERT_TRUE(
        form->run().beginPull(5, Vector3{pulled.x + 30, pulled.y, pulled.z}));
    if (!threeD) {
      ASSERT_NO_FATAL_FAILURE(chooseFlatView());
    }
    for (int tick = 0; tick < 5; ++tick)
      form->tick();
    ASSERT_TRUE(sim().pull.active);
    EXPECT_GT(form->infoLines().size(), plain);
    press({3, 3}, Qt::RightButton);
    release({3, 3}, Qt::RightButton);
    EXPECT_TRUE(sim().pull.active);
    press({3, 3}, Qt::LeftButton);
    release({3, 3}, Qt::LeftButton);
    EXPECT_FALSE(sim().pull.active);
    EXPECT_EQ(form->infoLines().size(), plain);
  }
}

// A box that takes the mouse mid-drag ends the pull: its release would
// never reach the view.
TEST_F(PullPinTest, ABoxOpenedMidDragEndsThePull) {
  const int front = pointAtFront();
  ctrlPress(at(onScreen(front)), Qt::LeftButton);
  ASSERT_TRUE(sim().pull.active);
  QMessageBox box(form.get());
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  ASSERT_NE(QApplication::activeModalWidget(), nullptr);
  form->tick();
  EXPECT_FALSE(sim().pull.active);
  box.close();
  // A move with the button still held pulls nothing any more.
  drag(at(onScreen(front)) + QPointF(30, 0));
  EXPECT_FALSE(sim().pull.active);
}

} // namespace
