// The buttons, the check box and the tick, driven by clicks on the window.
#include "form_fixture.h"
#include "tests/support/form_controls.h"
#include "tests/support/scripted_uniform.h"

#include "simulation/builder.h"
#include "simulation/removal.h"
#include "tests/support/recording_messages.h"
#include "window/axis_picturebox.h"
#include "window/view_picture.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

using testsupport::ScriptedUniform;

// These tests click the window's controls and read the effect from the simulation state, the
// gesture state and the pictures. A click on a button acts at once, while steps and the change
// between the 3-D and the flat view wait for the next tick, which the tests call themselves. Where
// a control uses chance, a scripted random source takes the place of the state's own, so the
// outcome is known in advance. Vectors are compared component by component without tolerance,
// because a particle that was not touched must keep its exact values.
bool samePosition(const Vektor::Vector3 &a, const Vektor::Vector3 &b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Particles are numbered from 1, so entry 0 of the result belongs to particle 1. The positions are
// copied, and a list taken before a removal stays as it was.
std::vector<Vektor::Vector3> livePositions(const physik::SimulationState &sim) {
  std::vector<Vektor::Vector3> out;
  for (int i = 1; i <= sim.particleCount; ++i)
    out.push_back(sim.particles[i].position);
  return out;
}

// A check box toggles when its indicator is clicked.
void clickCheckbox(QCheckBox *box) {
  // The point lies 6 pixels from the left edge at half the height, inside the indicator.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

TEST_F(FormTest, AttractionButtonCyclesTheModeAndShowsItInTheCaption) {
  // The window starts in mode none. The third click returns there and the fourth repeats the
  // first, which shows that the cycle closes.
  const struct {
    physik::AttractionMode mode;
    const char *caption;
  } clicks[] = {{physik::AttractionMode::markedPairs, "toggle attraction 1"},
                {physik::AttractionMode::allPairs, "toggle attraction 2"},
                {physik::AttractionMode::none, "toggle attraction 0"},
                {physik::AttractionMode::markedPairs, "toggle attraction 1"}};
  for (const auto &c : clicks) {
    click(testsupport::child<QPushButton>(*form, "attractionButton"));
    EXPECT_EQ(sim().attractionMode, c.mode);
    EXPECT_EQ(
        testsupport::child<QPushButton>(*form, "attractionButton")->text(),
        QString::fromLatin1(c.caption));
  }
}

TEST_F(FormTest, PauseSwapsRunningAndPausedAndOnlyRunningTicksStep) {
  ASSERT_EQ(sim().paused, true);
  form->tick();
  // Two paused ticks must leave the count at 0, so a tick may not be counted unless it takes a
  // step.
  form->tick();
  EXPECT_EQ(sim().stepCount, 0);

  click(testsupport::child<QPushButton>(*form, "pauseButton"));
  // Two clicks bring back the paused state, so the button toggles and does not merely start the
  // run.
  click(testsupport::child<QPushButton>(*form, "pauseButton"));
  EXPECT_EQ(sim().paused, true);

  click(testsupport::child<QPushButton>(*form, "pauseButton"));
  EXPECT_EQ(sim().paused, false);
  for (int tick = 1; tick <= 3; ++tick) {
    form->tick();
    EXPECT_EQ(sim().stepCount, tick);
  }

  click(testsupport::child<QPushButton>(*form, "pauseButton"));
  EXPECT_EQ(sim().paused, true);
  form->tick();
  EXPECT_EQ(sim().stepCount, 3);
}

TEST_F(FormTest, TiltWhilePausedKicksAtTheFirstRunningStep) {
  // A twin that is not tilted shows what the kick changed.
  testsupport::RecordingMessages twinMessages;
  // The twin starts from the same seed and assembly, so any difference between the two comes from
  // the tilt. Its messages object is declared first and so outlives it.
  SimulationForm twin(twinMessages);
  twin.setTimeSource(testsupport::stoppedTime());
  twin.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&twin));
  // With its own timer running, the twin could take steps between the calls below and get ahead of
  // the form.
  testsupport::child<QTimer>(twin, "timer")->stop();

  click(testsupport::child<QPushButton>(*form, "tiltButton"));
  EXPECT_EQ(sim().shakeRequested, true);
  form->tick();
  twin.tick();
  // A paused tick must not use up the request. It stays pending, and the positions stay equal to
  // the twin's.
  EXPECT_EQ(sim().shakeRequested, true);
  EXPECT_TRUE(samePosition(sim().particles[1].position,
                           twin.sim().particles[1].position));

  click(testsupport::child<QPushButton>(*form, "pauseButton"));
  click(testsupport::child<QPushButton>(twin, "pauseButton"));
  form->tick();
  twin.tick();
  // The first running step takes the request, so one click gives one kick.
  EXPECT_EQ(sim().shakeRequested, false);
  int moved = 0;
  for (int i = 1; i <= sim().particleCount; ++i)
    moved += samePosition(sim().particles[i].velocity,
                          twin.sim().particles[i].velocity)
                 ? 0
                 : 1;
  EXPECT_EQ(moved, sim().particleCount);
}

TEST_F(FormTest, Command1BondsByDistance) {
  // Remove every spring; re-bonding joins the pairs 10 to 45 apart again.
  for (auto &row : sim().bonds)
    row.fill(0);
  click(testsupport::child<QPushButton>(*form, "Command1"));
  int springs = 0;
  // With j starting at i + 1 each pair is looked at once, and no particle is paired with itself.
  for (int i = 1; i <= sim().particleCount; ++i)
    for (int j = i + 1; j <= sim().particleCount; ++j)
      springs += sim().bonds[i][j];
  // Without at least one spring the distance check below would pass without checking anything.
  EXPECT_GT(springs, 0);
  for (int i = 1; i <= sim().particleCount; ++i)
    for (int j = i + 1; j <= sim().particleCount; ++j)
      if (sim().bonds[i][j] == 1) {
        const float d = Vektor::vectorLength(Vektor::vectorFromTo(
            sim().particles[i].position, sim().particles[j].position));
        EXPECT_GT(d, 10.0f);
        EXPECT_LT(d, 45.0f);
      }
}

// r is the number the scripted source returns, and k is the particle, counted from 1, that must
// disappear for it.
struct RemovalCase {
  float r;
  int k;
};

// Called by gtest to print the parameter. Without it a failure would show only the raw bytes of
// the struct.
void PrintTo(const RemovalCase &c, std::ostream *out) {
  *out << "r " << c.r << " removes " << c.k;
}

class LoeschenTest : public FormTest,
                     public testing::WithParamInterface<RemovalCase> {};

TEST_P(LoeschenTest, RemovesTheParticleTheRandomNumberNames) {
  ScriptedUniform random({GetParam().r});
  sim().random = &random;
  // The positions must be taken before the click, since afterwards the removed particle can no
  // longer be looked up.
  const std::vector<Vektor::Vector3> before = livePositions(sim());
  click(testsupport::child<QPushButton>(*form, "Command2"));
  ASSERT_EQ(sim().particleCount, 91);
  const std::vector<Vektor::Vector3> after = livePositions(sim());
  for (int i = 1; i <= 92; ++i) {
    // The removed particle is found by its position and not by its number, because the numbers of
    // the others may change. With r = 0.25, 0.25 x 91 + 1 = 23.75 gives particle 24; with r = 0.5,
    // 46.5 goes to the even 46.
    const bool present =
        std::any_of(after.begin(), after.end(), [&](const auto &p) {
          return samePosition(p, before[i - 1]);
        });
    EXPECT_EQ(present, i != GetParam().k) << "particle " << i;
  }
}

// k = nearest(r x (count - 1) + 1), halves to even, with 92 particles; the
// two ends get half an interval each.
INSTANTIATE_TEST_SUITE_P(Draws, LoeschenTest,
                         testing::Values(RemovalCase{0.0f, 1},
                                         RemovalCase{0.005f, 1},
                                         RemovalCase{0.25f, 24},
                                         RemovalCase{0.5f, 46},
                                         RemovalCase{0.99999994f, 92}));

TEST_F(FormTest, LoeschenWithOneParticleLeftAlwaysRemovesIt) {
  // With one particle left the formula gives r x 0 + 1 = 1 for each r, so both ends and the middle
  // must remove it.
  for (float r : {0.0f, 0.5f, 0.99999994f}) {
    SCOPED_TRACE(r);
    ScriptedUniform random({r});
    sim().random = &random;
    // Each pass needs a full assembly again, because the pass before it ended with none.
    physik::initSimulation(sim());
    while (sim().particleCount > 1)
      physik::removeParticle(sim(), sim().particleCount);
    click(testsupport::child<QPushButton>(*form, "Command2"));
    EXPECT_EQ(sim().particleCount, 0);
    // The scripted source was in place before the assembly was built, so this one draw covers
    // everything since: only the click drew a number.
    EXPECT_EQ(random.draws, 1u);
    // The scripted source ends with this pass of the loop, so the state gets its own source back
    // and keeps no pointer to a dead object.
    sim().random = &sim().ownRandomSource();
  }
}

TEST_F(FormTest, LoeschenRemovesOneParticlePerClickAndNothingAfterTheLast) {
  ScriptedUniform random({0.0f, 0.3f, 0.99999994f, 0.5f});
  sim().random = &random;
  // The count runs from 91 down to 0, which makes 92 clicks and removes the last particle too.
  for (int left = 91; left >= 0; --left) {
    click(testsupport::child<QPushButton>(*form, "Command2"));
    ASSERT_EQ(sim().particleCount, left);
  }
  EXPECT_EQ(random.draws, 92u);
  for (int k = 0; k < 3; ++k)
    click(testsupport::child<QPushButton>(*form, "Command2"));
  EXPECT_EQ(sim().particleCount, 0);
  // Clicks on an empty assembly must not even draw a number, or the random sequence would shift
  // for whatever comes later.
  EXPECT_EQ(random.draws, 92u);
  // The window goes on ticking with nothing left, paused and running.
  form->tick();
  click(testsupport::child<QPushButton>(*form, "pauseButton"));
  form->tick();
  // The running tick still counts as a step with no particles; the paused one before it does not.
  EXPECT_EQ(sim().stepCount, 1);
}

TEST_F(FormTest, OglCheckboxShowsTheGaugeUnlessTicked) {
  clickCheckbox(testsupport::child<QCheckBox>(*form, "OGLcheckbox"));
  EXPECT_EQ(testsupport::child<QCheckBox>(*form, "OGLcheckbox")->checkState(),
            Qt::Unchecked);
  EXPECT_FALSE(form->threeDChosen());
  EXPECT_TRUE(
      testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")->isVisible());

  clickCheckbox(testsupport::child<QCheckBox>(*form, "OGLcheckbox"));
  EXPECT_TRUE(form->threeDChosen());
  EXPECT_FALSE(
      testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")->isVisible());

  // Only a full tick chooses the 3-D view. The half-ticked state counts as not ticked and shows
  // the gauge.
  testsupport::child<QCheckBox>(*form, "OGLcheckbox")
      ->setCheckState(Qt::PartiallyChecked);
  EXPECT_FALSE(form->threeDChosen());
  EXPECT_TRUE(
      testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")->isVisible());
}

TEST_F(FormTest, ViewSwitchesToTheFlatPictureAtTheNextTick) {
  clickCheckbox(testsupport::child<QCheckBox>(*form, "OGLcheckbox"));
  ViewPicture *view = testsupport::child<ViewPicture>(*form, "anzeigePicture");
  // The box alone does not change the surface. The choice is taken up by the next tick, even a
  // paused one.
  EXPECT_TRUE(view->glViewShown());
  form->tick();
  EXPECT_FALSE(view->glViewShown());

  // A running flat step draws the counters and the assembly in black; the
  // view shows that picture, and the gauge its red x arrow.
  click(testsupport::child<QPushButton>(*form, "pauseButton"));
  form->tick();
  const QImage &flat = view->flatPicture().image();
  // Counts pixels of exactly this colour, so blended edge pixels are left out. The limits below
  // are therefore loose lower bounds.
  auto countOf = [](const QImage &image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
  };
  EXPECT_GT(countOf(flat, Qt::black), 100);
  // Images are equal only if their formats agree, so the grab is converted to the flat picture's
  // format first.
  const QImage shown =
      view->grab(view->contentsRect()).toImage().convertToFormat(flat.format());
  EXPECT_EQ(shown, flat);
  EXPECT_GT(countOf(testsupport::child<AxisPicturebox>(*form, "AxisPicturebox")
                        ->picture()
                        .image(),
                    Qt::red),
            10);

  // Ticked again, the 3-D surface is back at the next tick.
  clickCheckbox(testsupport::child<QCheckBox>(*form, "OGLcheckbox"));
  form->tick();
  EXPECT_TRUE(view->glViewShown());
}

TEST_F(FormTest, PointerOverTheViewSetsThePickPosition) {
  ViewPicture *view = testsupport::child<ViewPicture>(*form, "anzeigePicture");
  // The pick position counts from the corner inside the view's frame, so the frame's width has to
  // be added to each point sent to the view.
  const QPoint inside = view->contentsRect().topLeft();
  // The 3-D surface covers the view, yet the move reaches the view.
  // The X pointer is shared with every test running at the same time: wait
  // for this move to arrive, whatever other moves come before it.
  QTest::mouseMove(view, inside + QPoint(100, 50));
  QTRY_VERIFY(form->gestures().mausX == 100 && form->gestures().mausY == 50);

  // Halves go to the even neighbour.
  QMouseEvent move(QEvent::MouseMove, QPointF(inside) + QPointF(8.5, 19.5),
                   view->mapToGlobal(QPointF(inside) + QPointF(8.5, 19.5)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent delivers the event before it returns, so no wait is needed. The event is built by
  // hand because QTest takes whole pixels only: 8.5 must become 8 and 19.5 must become 20.
  QApplication::sendEvent(view, &move);
  EXPECT_EQ(form->gestures().mausX, 8);
  EXPECT_EQ(form->gestures().mausY, 20);
}

TEST_F(FormTest, ReleaseOverTheViewLetsTheTimerRun) {
  // The fixture has stopped the timer, so if it runs at the end, the press and release over the
  // view have started it.
  ASSERT_FALSE(testsupport::child<QTimer>(*form, "timer")->isActive());
  const QPoint p =
      testsupport::child<ViewPicture>(*form, "anzeigePicture")->rect().center();
  QTest::mousePress(testsupport::child<ViewPicture>(*form, "anzeigePicture"),
                    Qt::RightButton, {}, p);
  QTest::mouseRelease(testsupport::child<ViewPicture>(*form, "anzeigePicture"),
                      Qt::RightButton, {}, p);
  EXPECT_TRUE(testsupport::child<QTimer>(*form, "timer")->isActive());
}
