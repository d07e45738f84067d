// Run control on the real window: the clock of the tick, single steps, undo
// and redo, reset, the keys wherever the focus is, and the panels.
#include "run_control_fixture.h"

#include "display/render_state.h"
#include "tests/support/movie_probe.h"
#include "tests/support/scratch_folder.h"
#include "window/axis_picturebox.h"
#include "window/file_actions.h"
#include "window/key_commands.h"
#include "window/view_movie.h"

#include <QCheckBox>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSize>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Beside QSize, where the test's printing finds it.
inline void PrintTo(const QSize &size, std::ostream *out) {
  *out << size.width() << " x " << size.height();
}

namespace {

using testsupport::stateBits;

// Counts bonded pairs over the upper triangle of the table, with particles numbered from 1 and j
// starting at i + 1, so a bond between 3 and 7 counts once, at [3][7]. The key table compares the
// result with the 270 springs of the start-up shell.
int springs(const physik::SimulationState &sim) {
  int n = 0;
  for (int i = 1; i <= sim.particleCount; ++i)
    for (int j = i + 1; j <= sim.particleCount; ++j)
      n += sim.bonds[i][j] ? 1 : 0;
  return n;
}

// ---- the tick's clock ----

TEST_F(RunControlTest, TicksTakeTheStepsTheClockSaysAreDue) {
  click("pauseButton");
  // Time moves by hand here, so the number of steps due is exact: 10 ms are worth one step at full
  // speed.
  time.advanceMs(10);
  form->tick();
  EXPECT_EQ(sim().stepCount, 1);
  // Frames that take 30 ms: three steps a tick, drawn once.
  for (int k = 0; k < 10; ++k) {
    // Each pass owes 30 / 10 = 3 steps, so ten passes add 30 to the one already taken and give 31.
    time.advanceMs(30);
    form->tick();
  }
  EXPECT_EQ(sim().stepCount, 31);
  // Paused for a long while, then resumed: no catching up.
  click("pauseButton");
  ticks(3);
  // At 10 ms a step these 5000 ms would be 500 steps if the pause were counted. The expected count
  // rises by just one, from the 10 ms after the resume.
  time.advanceMs(5000);
  click("pauseButton");
  time.advanceMs(10);
  form->tick();
  EXPECT_EQ(sim().stepCount, 32);
  // A modal box that stays open for a while: no catching up either.
  QWidget box;
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  // This tick runs while the box is open, before the 2000 ms pass, so the form has met the modal
  // state by the time the box closes. Of the whole wait, the single step for the last 10 ms is
  // expected.
  form->tick();
  time.advanceMs(2000);
  box.close();
  time.advanceMs(10);
  form->tick();
  EXPECT_EQ(sim().stepCount, 33);
  // A button held down in the flat view holds the ticks: no catching up.
  oglBox()->setCheckState(Qt::Unchecked);
  press({5, 5}, Qt::LeftButton);
  EXPECT_FALSE(child<QTimer>("timer")->isActive());
  time.advanceMs(3000);
  release({5, 5}, Qt::LeftButton);
  // The timer is stopped by hand so that no tick of its own can join the one counted below.
  child<QTimer>("timer")->stop();
  time.advanceMs(10);
  form->tick();
  EXPECT_EQ(sim().stepCount, 34);
}

// 100 ticks of 10 ms are 1000 ms on the clock; at 50 % they are worth 500 ms of simulation, which
// is 50 steps. A single tick is worth half a step, so the clock has to carry the remainder from
// one tick to the next.
TEST_F(RunControlTest, AtHalfSpeedEveryOtherTickSteps) {
  click("pauseButton");
  form->slower();
  ASSERT_EQ(form->clock().speedPercent(), 50);
  for (int k = 0; k < 100; ++k) {
    time.advanceMs(10);
    form->tick();
  }
  EXPECT_EQ(sim().stepCount, 50);
}

// ---- steps, undo, reset ----

TEST_F(RunControlTest, OneStepForwardIsOneRunningTick) {
  // Declared before the twin, so it is destroyed after it and outlives the form it was handed to.
  testsupport::RecordingMessages twinMessages;
  std::unique_ptr<SimulationForm> twin;
  // The twin is dereferenced straight away, so a fatal failure while opening it has to end the
  // test here.
  ASSERT_NO_FATAL_FAILURE(testsupport::openForm(twin, twinMessages));
  QTest::mouseClick(testsupport::child<QWidget>(*twin, "pauseButton"),
                    Qt::LeftButton);
  // The twin goes the ordinary way, resumed, ticked once and paused again, while the fixture's
  // form takes its step without leaving the pause.
  twin->tick();
  QTest::mouseClick(testsupport::child<QWidget>(*twin, "pauseButton"),
                    Qt::LeftButton);

  form->stepForward();
  EXPECT_EQ(sim().paused, true);
  EXPECT_EQ(sim().stepCount, 1);
  // State and picture are both compared exactly, without a tolerance: a step that took another
  // path through the arithmetic would show in the last bits.
  EXPECT_EQ(stateBits(sim()), stateBits(twin->sim()));
  EXPECT_EQ(frame(), testsupport::child<ViewPicture>(*twin, "anzeigePicture")
                         ->glView()
                         .grabFramebuffer());
}

TEST_F(RunControlTest, StepsBackAndForwardGiveTheSameBits) {
  click("tiltButton");
  click("pauseButton");
  ticks(40);
  // This removes a particle after step 40, in the middle of the history, so that stepping back and
  // forth has to cross an edit as well as plain steps.
  click("Command2");
  ticks(40);
  click("pauseButton");
  const auto head = stateBits(sim());
  for (int k = 0; k < 60; ++k)
    form->stepBack();
  // 80 steps less 60 leave 20. That lies before the removal at step 40, so the particle count is
  // back at 92; the removal itself uses up none of the 60 steps back.
  EXPECT_EQ(sim().stepCount, 20);
  EXPECT_EQ(sim().particleCount, 92);
  for (int k = 0; k < 60; ++k)
    form->stepForward();
  // Equal bits at the head also mean that the steps forward made the removal again at its old
  // place between the steps.
  EXPECT_EQ(stateBits(sim()), head);
  // Running, a step back does nothing.
  click("pauseButton");
  // No tick runs between the two pause clicks, so any change to the state could come only from the
  // step back.
  form->stepBack();
  click("pauseButton");
  EXPECT_EQ(stateBits(sim()), head);
}

TEST_F(RunControlTest, UndoOfAFlatRemovalPutsBackTheSelectionAndThePick) {
  oglBox()->setCheckState(Qt::Unchecked);
  click("pauseButton");
  ticks(5);
  click("pauseButton");
  // Selection and pick are set to different particles, with the selected number below the pointed
  // one, so that the removal must clear the first and renumber the second.
  form->setSelectedParticle(30);
  form->run().point(40);
  const auto before = stateBits(sim());
  // A right press away from every flat point removes the selected particle.
  press({-100, -100}, Qt::RightButton);
  release({-100, -100}, Qt::RightButton);
  ASSERT_EQ(sim().particleCount, 91);
  // 0 stands for no particle. Removing number 30 moves the higher numbers down by one, so the pick
  // on 40 follows its particle to 39.
  EXPECT_EQ(form->run().selectedParticle(), 0);
  EXPECT_EQ(form->run().pointedParticle(), 39);
  form->undo();
  EXPECT_EQ(stateBits(sim()), before);
  // Selection and pick are read from the run and checked besides the state bits: restored
  // particles with stale numbers would point at the wrong ones.
  EXPECT_EQ(form->run().selectedParticle(), 30);
  EXPECT_EQ(form->run().pointedParticle(), 40);
  form->redo();
  EXPECT_EQ(sim().particleCount, 91);
  EXPECT_EQ(form->run().selectedParticle(), 0);
}

// Two clicks go from none through marked pairs to the second mode, and each undo goes back one
// click. The caption is checked with the mode because a restored state does not by itself change
// the text on a button.
TEST_F(RunControlTest, UndoOfTheAttractionButtonPutsBackItsCaption) {
  click("attractionButton");
  click("attractionButton");
  EXPECT_EQ(attractionCaption(), QStringLiteral("toggle attraction 2"));
  form->undo();
  EXPECT_EQ(sim().attractionMode, physik::AttractionMode::markedPairs);
  EXPECT_EQ(attractionCaption(), QStringLiteral("toggle attraction 1"));
  form->undo();
  EXPECT_EQ(sim().attractionMode, physik::AttractionMode::none);
  EXPECT_EQ(attractionCaption(), QStringLiteral("toggle attraction"));
}

TEST_F(RunControlTest, ResetGivesTheStartUpStateAndPicture) {
  // One tick comes before the reference picture, and one comes again after the reset, so that both
  // pictures are taken after a tick on a paused form.
  form->tick();
  const auto startState = stateBits(sim());
  const QImage startFrame = frame();
  const Vektor::CoordFrame startFlat = form->flatView().flatFrame;

  // A session: running, kicks, removals, marks, attraction, orbit, zoom,
  // the flat view and a gauge drag.
  click("pauseButton");
  click("tiltButton");
  ticks(30);
  click("Command2");
  click("Command1");
  click("attractionButton");
  move({200, 150});
  form->tick();
  press({200, 150}, Qt::LeftButton);
  release({200, 150}, Qt::LeftButton);
  press({200, 150}, Qt::RightButton);
  move({230, 120}, Qt::RightButton);
  move({230, 100}, Qt::RightButton, Qt::ShiftModifier);
  release({230, 100}, Qt::RightButton);
  oglBox()->setCheckState(Qt::Unchecked);
  ticks(5);
  {
    QWidget *gauge = child("AxisPicturebox");
    // A move during a drag carries no button of its own: the event's button is NoButton and the
    // held one is in the buttons mask. sendEvent delivers it before returning, so the event can
    // live on the stack.
    QMouseEvent drag(QEvent::MouseMove, QPointF(60, 30),
                     gauge->mapToGlobal(QPointF(60, 30)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(gauge, &drag);
  }
  form->slower();
  move({0, 0});

  form->reset();
  EXPECT_EQ(stateBits(sim()), startState);
  EXPECT_EQ(sim().paused, true);
  EXPECT_EQ(form->run().selectedParticle(), 0);
  EXPECT_EQ(form->gestures().fieldOfView, 80.0f);
  EXPECT_EQ(attractionCaption(), QStringLiteral("toggle attraction"));
  EXPECT_TRUE(form->threeDChosen());
  EXPECT_TRUE(child("AxisPicturebox")->isHidden());
  // Compares bit patterns instead of using the frame's own ==, which would take 0 and -0 as equal.
  const auto sameFrame = [](const Vektor::CoordFrame &a,
                            const Vektor::CoordFrame &b) {
    std::vector<std::uint32_t> x, y;
    for (auto v : {a.origin, a.ex, a.ey, a.ez})
      testsupport::addBits(x, v);
    for (auto v : {b.origin, b.ex, b.ey, b.ez})
      testsupport::addBits(y, v);
    return x == y;
  };
  EXPECT_TRUE(sameFrame(form->flatView().flatFrame, startFlat));
  form->tick();
  EXPECT_EQ(frame(), startFrame);
  // A fresh start: nothing to undo.
  form->undo();
  // The undo after the reset must leave the start state alone; if the session's history had
  // survived, this would bring back part of it.
  EXPECT_EQ(stateBits(sim()), startState);
}

TEST_F(RunControlTest, HomePutsBackOnlyTheCameraAndTheFieldOfView) {
  form->tick();
  const QImage startFrame = frame();
  // The removal makes the state differ from the start, so that a homeView which also reset the
  // simulation would be noticed.
  click("Command2");
  const auto state = stateBits(sim());
  press({100, 100}, Qt::RightButton);
  move({140, 80}, Qt::RightButton);
  move({140, 60}, Qt::RightButton, Qt::ShiftModifier);
  release({140, 60}, Qt::RightButton);
  form->homeView();
  EXPECT_EQ(form->gestures().fieldOfView, 80.0f);
  EXPECT_EQ(stateBits(sim()), state);
  // One undo is enough to bring the particle back, so neither the camera drag nor homeView takes a
  // place of its own in the undo history. The picture then equals the first one only if the camera
  // is home too.
  form->undo();
  form->tick();
  EXPECT_EQ(frame(), startFrame);
}

// ---- keys ----

// What a key does, told by what it changes.
struct KeyCase {
  // Becomes part of a test name, so it has to be unique and made of letters and digits.
  const char *name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  // Prepares the form so that done is still false; the tests assert this before they send the key.
  std::function<void(RunControlTest &)> before;
  // Looks at the effect of the key on the form, and is asked both before and after the key press.
  std::function<bool(RunControlTest &)> done;
};

// Tests carry an index into this table and build it anew when they run, so the order has to be the
// same on each call. A new entry is picked up by both key suites through size().
std::vector<KeyCase> keyCases() {
  using T = RunControlTest;
  const auto nothing = [](T &) {};
  return {
      {"Space", Qt::Key_Space, Qt::NoModifier, nothing,
       [](T &t) { return !t.sim().paused; }},
      {"Right", Qt::Key_Right, Qt::NoModifier, nothing,
       [](T &t) { return t.sim().stepCount == 1; }},
      {"Left", Qt::Key_Left, Qt::NoModifier,
       [](T &t) { t.form->stepForward(); },
       [](T &t) { return t.sim().stepCount == 0; }},
      {"CtrlZ", Qt::Key_Z, Qt::ControlModifier,
       [](T &t) { t.click("Command2"); },
       [](T &t) { return t.sim().particleCount == 92; }},
      {"CtrlShiftZ", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier,
       [](T &t) {
         // Removal and undo leave 92 particles with one edit to redo, so 91 afterwards can only
         // come from the redo.
         t.click("Command2");
         t.form->undo();
       },
       [](T &t) { return t.sim().particleCount == 91; }},
      {"CtrlR", Qt::Key_R, Qt::ControlModifier,
       [](T &t) { t.click("Command2"); },
       [](T &t) { return t.sim().particleCount == 92; }},
      {"Home", Qt::Key_Home, Qt::NoModifier,
       [](T &t) {
         // The drag with Shift moves the field of view away from 80 degrees; without it the
         // condition would hold before the key was pressed.
         t.press({100, 100}, Qt::RightButton);
         t.move({100, 80}, Qt::RightButton, Qt::ShiftModifier);
         t.release({100, 80}, Qt::RightButton);
       },
       [](T &t) { return t.form->gestures().fieldOfView == 80.0f; }},
      {"N", Qt::Key_N, Qt::NoModifier,
       [](T &t) {
         // Answers the question for a shell size at once, so the key press needs no input. The
         // shell asked for has 212 particles, which tells it from the 92 of the start.
         t.form->setShellAsker([] { return physik::ShellSize{2, 1}; });
       },
       [](T &t) { return t.sim().particleCount == 212; }},
      {"Minus", Qt::Key_Minus, Qt::NoModifier, nothing,
       [](T &t) { return t.form->clock().speedPercent() == 50; }},
      {"Equal", Qt::Key_Equal, Qt::NoModifier,
       [](T &t) {
         // One step down from 100 % is 50 %, so two go below it, and the key's single step up
         // arrives at exactly 50 %.
         t.form->slower();
         t.form->slower();
       },
       [](T &t) { return t.form->clock().speedPercent() == 50; }},
      {"T", Qt::Key_T, Qt::NoModifier, nothing,
       [](T &t) { return t.sim().shakeRequested; }},
      {"B", Qt::Key_B, Qt::NoModifier, nothing,
       [](T &t) { return springs(t.sim()) > 270; }},
      {"Delete", Qt::Key_Delete, Qt::NoModifier, nothing,
       [](T &t) { return t.sim().particleCount == 91; }},
      {"A", Qt::Key_A, Qt::NoModifier, nothing,
       [](T &t) {
         // Mode and caption must change together; a key that set the mode without updating the
         // button would fail here.
         return t.sim().attractionMode == physik::AttractionMode::markedPairs &&
                t.attractionCaption() == "toggle attraction 1";
       }},
      {"V", Qt::Key_V, Qt::NoModifier, nothing,
       [](T &t) {
         // Switching to the flat view also brings up the gauge, which is hidden in the 3-D view.
         return !t.form->threeDChosen() &&
                !t.child("AxisPicturebox")->isHidden();
       }},
      {"F1", Qt::Key_F1, Qt::NoModifier, nothing,
       [](T &t) { return t.form->helpPanel().shown(); }},
      {"F2", Qt::Key_F2, Qt::NoModifier, nothing,
       [](T &t) { return t.form->infoPanel().shown(); }},
      {"P", Qt::Key_P, Qt::NoModifier, nothing,
       [](T &t) {
         return t.form->colourScheme() == ogl::ColourScheme::viridis;
       }},
      {"CtrlQ", Qt::Key_Q, Qt::ControlModifier, nothing,
       [](T &t) { return !t.form->isVisible(); }},
  };
}

// The values index the name arrays in PrintTo and keyCaseName. A new or moved entry needs the same
// change in both, or the lookup gives a wrong name or reads past the end.
enum class Focus { none, glSurface, view, pauseButton, oglCheckbox };

// Stands in the same namespace as Focus so that GoogleTest finds it by argument-dependent lookup
// and prints words for the parameter instead of raw bytes.
void PrintTo(Focus focus, std::ostream *out) {
  constexpr const char *names[] = {"no focus", "GL surface", "view",
                                   "pause button", "3-D check box"};
  *out << names[static_cast<int>(focus)];
}

// The parameter pairs an index into keyCases() with the place of the focus.
class KeyTest : public RunControlTest,
                public testing::WithParamInterface<std::tuple<int, Focus>> {
protected:
  QWidget *focusWidget(Focus focus) {
    switch (focus) {
    case Focus::glSurface:
      return glSurface();
    case Focus::view:
      return view();
    case Focus::pauseButton:
      return child("pauseButton");
    case Focus::oglCheckbox:
      return oglBox();
    // Focus::none comes here and gives a null pointer, which the test passes on to key().
    default:
      return nullptr;
    }
  }
};

TEST_P(KeyTest, EachKeyDoesItsActionWhereverTheFocusIs) {
  const KeyCase c = keyCases()[std::size_t(std::get<0>(GetParam()))];
  c.before(*this);
  // If the effect were already there, the check after the key would pass without the key having
  // done anything.
  ASSERT_FALSE(c.done(*this));
  key(focusWidget(std::get<1>(GetParam())), c.key, c.modifiers);
  EXPECT_TRUE(c.done(*this));
}

std::string
keyCaseName(const testing::TestParamInfo<std::tuple<int, Focus>> &info) {
  // A second set of names besides PrintTo's, because test names may not hold spaces or hyphens.
  // The first case becomes Space_NoFocus.
  static const char *const focusNames[] = {"NoFocus", "GlSurface", "View",
                                           "PauseButton", "OglCheckbox"};
  return std::string(keyCases()[std::size_t(std::get<0>(info.param))].name) +
         "_" + focusNames[int(std::get<1>(info.param))];
}

// Combines each of the 19 keys with each of the 5 places of the focus, which makes 95 tests. Range
// leaves out its end, so the last index is size() - 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    testing::Combine(testing::Range(0, int(keyCases().size())),
                     testing::Values(Focus::none, Focus::glSurface, Focus::view,
                                     Focus::pauseButton, Focus::oglCheckbox)),
    keyCaseName);

TEST_F(RunControlTest, SpaceOnAFocusedButtonRunsAndPausesButDoesNotPressIt) {
  // By default a Qt button takes Space as a click. The three are chosen so that a click would
  // show: Command2 would remove a particle and the check box would switch to the flat view.
  for (QAbstractButton *button : {child<QAbstractButton>("tiltButton"),
                                  child<QAbstractButton>("Command2"),
                                  child<QAbstractButton>("OGLcheckbox")}) {
    SCOPED_TRACE(button->objectName().toStdString());
    const auto before = stateBits(sim());
    key(button, Qt::Key_Space);
    EXPECT_EQ(sim().paused, false);
    key(button, Qt::Key_Space);
    EXPECT_EQ(sim().paused, true);
    // No tick runs between the two presses, so running and pausing again must leave the bits as
    // they were.
    EXPECT_EQ(stateBits(sim()), before);
    EXPECT_TRUE(form->threeDChosen());
  }
}

// The read-out box takes no shortcut key as text: with the focus in it,
// every key of the key table still does its action (the table above, with
// the box focused), and only other keys edit it.
class TextBoxKeyTest : public RunControlTest,
                       public testing::WithParamInterface<int> {};

TEST_P(TextBoxKeyTest, EachKeyDoesItsActionWithoutBeingTyped) {
  const KeyCase c = keyCases()[std::size_t(GetParam())];
  c.before(*this);
  ASSERT_FALSE(c.done(*this));
  QLineEdit *box = child<QLineEdit>("StatusText");
  // Some text has to be there, so that keys which edit, such as Left, Home or Delete, have
  // something to act on and a typed letter shows as a difference.
  box->setText(QStringLiteral("12.5"));
  key(box, c.key, c.modifiers);
  EXPECT_TRUE(c.done(*this));
  // Nothing typed (a reset empties the box).
  EXPECT_TRUE(box->text() == QStringLiteral("12.5") || box->text().isEmpty())
      << box->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keys, TextBoxKeyTest,
                         testing::Range(0, int(keyCases().size())),
                         [](const testing::TestParamInfo<int> &test) {
                           return std::string(
                               keyCases()[std::size_t(test.param)].name);
                         });

TEST_F(RunControlTest, TheTextBoxStillEditsWithKeysThatAreNoShortcuts) {
  QLineEdit *box = child<QLineEdit>("StatusText");
  box->setText(QStringLiteral("12.5"));
  // Puts the cursor behind the 5, so that Backspace takes that digit and the 7 lands in its place:
  // 12.5, 12., 12.7.
  key(box, Qt::Key_End);
  key(box, Qt::Key_Backspace);
  key(box, Qt::Key_7);
  EXPECT_EQ(box->text(), QStringLiteral("12.7"));
}

// After a click into the box, a click on either view gives the keys back
// to the window's shortcuts.
TEST_F(RunControlTest, AClickOnAViewTakesTheFocusFromTheTextBox) {
  QLineEdit *box = child<QLineEdit>("StatusText");
  for (const char *name : {"anzeigePicture", "AxisPicturebox"}) {
    SCOPED_TRACE(name);
    QWidget *picture = child(name);
    // The gauge is hidden while the 3-D view is chosen and has to be visible to be clicked.
    picture->show();
    // A widget has the focus only while its window is the active one, so the window is activated
    // before each click into the box.
    QApplication::setActiveWindow(form.get());
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(box->hasFocus());
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), picture);
  }
}

TEST_F(RunControlTest, EveryButtonsTooltipNamesItsKey) {
  int named = 0;
  for (const KeyCommand &command : keyCommands()) {
    // Commands without a control have no tooltip to check. The count at the end keeps the test
    // from passing because too many were skipped.
    if (command.control == nullptr)
      continue;
    auto *control = form->findChild<QWidget *>(command.control);
    ASSERT_NE(control, nullptr) << command.control;
    // Key names are compared in their native spelling, since that is the form in which tooltips
    // and help show them to the user.
    const QString key = QKeySequence(QString::fromLatin1(command.keys))
                            .toString(QKeySequence::NativeText);
    EXPECT_TRUE(control->toolTip().contains("(" + key + ")"))
        << control->toolTip().toStdString();
    ++named;
  }
  // Tilt, Pause, Command1, löschen, OGL and the attraction button.
  EXPECT_EQ(named, 6);
}

TEST_F(RunControlTest, TheHelpListsEveryKey) {
  const QStringList help = form->helpLines();
  for (const KeyCommand &command : keyCommands()) {
    // filter() matches anywhere in a line, so a bare A would be found in many of them. The three
    // spaces tie the match to the key column.
    const QString key = QKeySequence(QString::fromLatin1(command.keys))
                            .toString(QKeySequence::NativeText);
    EXPECT_TRUE(help.filter(key + "   ").size() >= 1) << command.keys;
  }
}

// ---- panels ----

TEST_F(RunControlTest, PanelsHiddenChangeNoPixelAndShownLeaveThePickAlone) {
  // The pointer over a particle in the middle of the view.
  const Vektor::Vector3 at =
      glBasic::projectPoint(form->gl(), sim().particles[45].position);
  move({at.x, at.y});
  ticks(2);
  const QImage plain = frame();
  const std::int32_t picked = form->run().pointedParticle();
  // Some particle must be picked, not necessarily number 45, as another may lie in front of it.
  // With nothing picked, the later comparison would show little.
  ASSERT_GT(picked, 0);

  form->toggleHelp();
  form->toggleInfo();
  ticks(2);
  // Makes sure that the panels were really drawn, without which the unchanged pick and the final
  // equal picture would prove nothing.
  EXPECT_NE(frame(), plain);
  EXPECT_EQ(form->run().pointedParticle(), picked);

  form->toggleHelp();
  form->toggleInfo();
  ticks(2);
  // The form is paused throughout, so the simulation gives no reason for a difference and the
  // pictures can be compared exactly.
  EXPECT_EQ(frame(), plain);
}

TEST_F(RunControlTest, PanelsOverTheFlatViewComeAndGoWithoutATrace) {
  oglBox()->setCheckState(Qt::Unchecked);
  click("pauseButton");
  ticks(3);
  click("pauseButton");
  // One more tick after pausing, so that the reference is taken from the paused view.
  ticks(1);
  ViewPicture *flat = view();
  const QImage plain = flat->grab().toImage();
  form->toggleHelp();
  const QImage withHelp = flat->grab().toImage();
  EXPECT_NE(withHelp, plain);
  form->toggleHelp();
  EXPECT_EQ(flat->grab().toImage(), plain);
}

class PanelFitTest : public RunControlTest,
                     public testing::WithParamInterface<QSize> {};

TEST_P(PanelFitTest, TheHelpFitsTheViewOrUsesItsSmallestType) {
  form->resize(GetParam());
  // The window system may apply a resize later, so this waits for the size before the panel is
  // laid out for it.
  QTRY_COMPARE(form->size(), GetParam());
  form->toggleHelp();
  const QImage &image = form->helpPanel().image();
  // The image may hold several pixels for each unit of the widget's size. Its size is divided by
  // that ratio before it is compared with the room in the view.
  const QSizeF shown = image.deviceIndependentSize();
  const QSize room = view()->contentsRect().size();
  EXPECT_LE(shown.width(), room.width());
  EXPECT_LE(shown.height(), room.height());
  // White type on a dark ground: some pixels of each.
  int light = 0, dark = 0;
  // Each pixel goes into one of two counts: light above a grey value of 200, otherwise dark. A
  // blank panel fails one of the checks below, and more dark than light shows that the ground
  // outweighs the type.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      (qGray(image.pixel(x, y)) > 200 ? light : dark) += 1;
  EXPECT_GT(light, 0);
  EXPECT_GT(dark, light);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelFitTest,
                         testing::Values(QSize(1047, 707), QSize(1920, 1080),
                                         QSize(600, 400), QSize(300, 200)),
                         [](const testing::TestParamInfo<QSize> &size) {
                           return std::to_string(size.param.width()) + "x" +
                                  std::to_string(size.param.height());
                         });

TEST_F(RunControlTest, TheInformationFollowsTheRun) {
  form->toggleInfo();
  QStringList lines = form->infoLines();
  EXPECT_TRUE(lines.contains("PAUSED"));
  EXPECT_TRUE(lines.contains("particles 92"));
  EXPECT_TRUE(lines.contains("springs 270"));
  EXPECT_TRUE(lines.contains("triangles 240"));
  EXPECT_TRUE(lines.contains("speed 100 %"));
  click("pauseButton");
  // 150 ticks of 10 ms give 150 steps and 1.50 s of simulated time. The clock advanced by the same
  // 1.50 s, hence a real-time factor of 1.00.
  for (int k = 0; k < 150; ++k) {
    time.advanceMs(10);
    form->tick();
  }
  lines = form->infoLines();
  EXPECT_FALSE(lines.contains("PAUSED"));
  EXPECT_TRUE(lines.contains("time 1.50 s"));
  EXPECT_TRUE(lines.contains("steps 150"));
  EXPECT_TRUE(lines.contains("real-time factor 1.00"));
  EXPECT_TRUE(lines.contains("field of view 80\u00b0"));
}

TEST_F(RunControlTest, TheInformationShowsARecording) {
  form->toggleInfo();
  EXPECT_FALSE(form->infoLines().contains("RECORDING"));
  const QString path =
      QString::fromStdString(testsupport::scratchFolder() + "information.xyz");
  ASSERT_TRUE(form->fileActions().startRecording(path));
  // Read without a tick in between, so the lines must reflect the recorder's state at the moment
  // they are asked for.
  EXPECT_TRUE(form->infoLines().contains("RECORDING"));
  form->fileActions().stopRecording();
  EXPECT_FALSE(form->infoLines().contains("RECORDING"));
}

// The palette shows in the information, is kept in the settings it was
// given, and is taken from them at the next start; a name the program does
// not know keeps the palette it has.
TEST_F(RunControlTest, ThePaletteIsShownAndRemembered) {
  const QString file =
      QString::fromStdString(testsupport::scratchFolder() + "palette.ini");
  // A file left by an earlier run would bring its palette along, and the check for the default
  // below would fail.
  QFile::remove(file);
  QSettings settings(file, QSettings::IniFormat);
  form->usePreferences(settings);
  EXPECT_EQ(form->colourScheme(), ogl::ColourScheme::standard);
  EXPECT_TRUE(form->infoLines().contains("palette default"));
  // The palettes come round in the order standard, viridis, cividis, so two steps from the default
  // end at cividis.
  form->cycleColourScheme();
  form->cycleColourScheme();
  EXPECT_TRUE(form->infoLines().contains("palette cividis"));
  // Writes pending changes out before a second QSettings object reads the same file.
  settings.sync();
  EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("view/palette"),
            "cividis");

  // Back to the default first, so that viridis afterwards must come from the settings. The key is
  // written after this call and so holds viridis whatever the call stored.
  form->setColourScheme(ogl::ColourScheme::standard);
  settings.setValue("view/palette", "viridis");
  form->usePreferences(settings);
  EXPECT_EQ(form->colourScheme(), ogl::ColourScheme::viridis);
  settings.setValue("view/palette", "sepia");
  form->usePreferences(settings);
  EXPECT_EQ(form->colourScheme(), ogl::ColourScheme::viridis);
}

// A movie of the 3-D view has a frame for every frame the view drew and
// presented while it recorded, each the pixels of the screenshot of the
// same state; paused ticks draw nothing new and add none.
TEST_F(RunControlTest, AMovieHasAFrameForEveryFrameTheViewDrew) {
  const std::string movie = testsupport::scratchFolder() + "window.mp4";
  form->toggleInfo();
  ASSERT_TRUE(form->viewMovie().start(QString::fromStdString(movie)));
  const glBasic::GlSurface &surface = *form->gl().glTarget.surface;
  int drawn = 0;
  // Counts a tick as drawn when the surface's framebuffer state changed across it; the comparison
  // adds 1 or 0. The expected number of frames is thus measured at the surface, apart from the
  // recorder's own count.
  const auto tick = [&] {
    const std::uint64_t before = surface.framebufferState();
    time.advanceMs(10);
    form->tick();
    drawn += surface.framebufferState() != before;
  };
  click("pauseButton");
  for (int k = 0; k < 100; ++k)
    tick();
  click("pauseButton");
  for (int k = 0; k < 5; ++k)
    tick();
  // A lower bound, because a tick after the pause click may still draw once; such a frame is in
  // the count and must be in the movie too.
  EXPECT_GE(drawn, 100);
  EXPECT_EQ(form->viewMovie().framesRecorded(), drawn);
  EXPECT_EQ(form->viewMovie().framesDropped(), 0);
  EXPECT_TRUE(
      form->infoLines().contains(QStringLiteral("MOVIE %1 frames").arg(drawn)));
  const std::string png = testsupport::scratchFolder() + "window_last.png";
  // Taken before the recording stops and with no tick after the last one counted, so it shows the
  // state of the movie's last frame.
  ASSERT_TRUE(form->fileActions().writeScreenshot(QString::fromStdString(png)));

  form->viewMovie().stop();
  EXPECT_FALSE(
      form->infoLines().contains(QStringLiteral("MOVIE %1 frames").arg(drawn)));
  // Stopping does not mean that the file is complete, so it is probed only after this wait.
  ASSERT_TRUE(form->viewMovie().waitUntilWritten());
  const testsupport::MovieFacts facts = testsupport::probeMovie(movie);
  EXPECT_EQ(facts.frames, drawn);
  EXPECT_EQ(facts.codec, "h264");
  // H.264 with the usual halved colour planes needs even sizes, so an odd edge is rounded up: 701
  // gives 702 and 700 stays 700.
  EXPECT_EQ(facts.width, (form->gl().viewport[2] + 1) / 2 * 2);
  EXPECT_EQ(facts.height, (form->gl().viewport[3] + 1) / 2 * 2);
  // Frames count from 0, so the last is drawn - 1. The encoding loses detail, so the match with
  // the screenshot is asked for as a signal-to-noise ratio of at least 40 dB instead of equal
  // pixels.
  EXPECT_GE(testsupport::framePsnr(movie, drawn - 1, png), 40);
  EXPECT_TRUE(messages.shown.empty());
}

} // namespace
