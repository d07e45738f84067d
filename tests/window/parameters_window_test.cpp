// The parameters window on the real display, driven with real keys and
// clicks: F4 opens and closes it, a finished or stepped edit is one action
// of the run that the next step reads and Ctrl+Z takes back, "Defaults"
// restores every parameter as one action, a value that cannot run is
// refused with the reason and changes nothing, the information panel names
// what differs, the boxes follow the history, and the window's ticks under
// changed laws are the headless run's bit for bit.
#include "run_control_fixture.h"

#include "run/run.h"
#include "run/start.h"
#include "simulation/parameters.h"
#include "tests/support/recording_messages.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/state_bits.h"
#include "window/file_actions.h"
#include "window/parameters_window.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace {

using testsupport::stateBits;

// How much the springs are compressed in all: the sum over the springs
// shorter than their rest length of what they lack of it.
double compression(const physik::SimulationState &s) {
  double sum = 0;
  for (int i = 1; i <= s.particleCount; ++i)
    for (int j = i + 1; j <= s.particleCount; ++j)
      if (s.bonds[i][j])
        sum += std::max(
            0.0, s.laws.spring.restLength -
                     Vektor::vectorLength(Vektor::vectorFromTo(
                         s.particles[i].position, s.particles[j].position)));
  return sum;
}

physik::ForceLaws lawsWith(const char *name, double value) {
  physik::ForceLaws laws = physik::standardLaws;
  const auto invalid = physik::setParameter(laws, name, value);
  EXPECT_FALSE(invalid) << invalid->message;
  return laws;
}

class ParametersWindowTest : public RunControlTest {
protected:
  ParametersWindow &window() {
    return *child<ParametersWindow>("parametersWindow");
  }
  QDoubleSpinBox &box(const char *name) {
    QDoubleSpinBox *found = window().box(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  const physik::ForceLaws &laws() { return form->run().state().laws; }
  int actions() { return form->history().actionsBack(); }

  // A key of `window`'s shortcuts, pressed as a user presses it: the window
  // is made the active one right before the press. Other tests share the X
  // server and may take its focus in between; then nothing happens, and the
  // press is repeated until `done` says it took effect.
  void pressUntil(QWidget &active, QWidget &target, Qt::Key key,
                  Qt::KeyboardModifiers modifiers,
                  const std::function<bool()> &done) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      QApplication::setActiveWindow(&active);
      QTest::keyClick(&target, key, modifiers);
      if (done())
        return;
      QTest::qWait(50);
    }
    FAIL() << "the key never reached " << active.objectName().toStdString();
  }

  void pressF4In(QWidget &active) {
    const bool wasShown = window().isVisible();
    pressUntil(active, active, Qt::Key_F4, Qt::NoModifier,
               [&] { return window().isVisible() != wasShown; });
  }

  void openWithF4() {
    ASSERT_NO_FATAL_FAILURE(pressF4In(*form));
    ASSERT_TRUE(window().isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  }

  // Types `text` over the box's value and finishes with Enter, in the
  // parameters window made the active one, as a click into the box makes
  // it: the main window's shortcuts ("-" among them) are not in reach.
  void type(const char *name, const QString &text) {
    QDoubleSpinBox &b = box(name);
    QApplication::setActiveWindow(&window());
    b.setFocus(Qt::MouseFocusReason);
    b.selectAll();
    QTest::keyClicks(&b, text);
    QTest::keyClick(&b, Qt::Key_Enter);
  }

  // Ctrl+Z (or with Shift, redo) in `active`, with `focus` (if any) holding
  // the focus, until the history moved.
  void undoIn(QWidget &active, QWidget *focus = nullptr, bool redo = false) {
    const std::uint64_t before = form->run().revision();
    if (focus != nullptr)
      focus->setFocus(Qt::OtherFocusReason);
    pressUntil(active, focus != nullptr ? *focus : active, Qt::Key_Z,
               redo ? Qt::ControlModifier | Qt::ShiftModifier
                    : Qt::ControlModifier,
               [&] { return form->run().revision() != before; });
  }

  // The boxes show the run's laws: each box's value, set into the laws,
  // changes no bit of them.
  void expectBoxesShow(const physik::ForceLaws &expected) {
    EXPECT_EQ(laws(), expected);
    for (const physik::Parameter &p : physik::parameters()) {
      physik::ForceLaws fromBox = expected;
      p.set(fromBox, box(std::string(p.name).c_str()).value());
      EXPECT_EQ(fromBox, expected) << p.name;
    }
  }
};

TEST_F(ParametersWindowTest, F4OpensAWindowOfItsOwnAndClosesIt) {
  EXPECT_FALSE(window().isVisible());
  ASSERT_NO_FATAL_FAILURE(openWithF4());
  EXPECT_TRUE(window().isWindow());
  EXPECT_NE(window().windowHandle(), form->windowHandle());
  EXPECT_EQ(window().windowTitle(), QStringLiteral("Parameters"));

  ASSERT_NO_FATAL_FAILURE(pressF4In(window()));
  EXPECT_FALSE(window().isVisible());
  EXPECT_TRUE(form->isVisible());
  ASSERT_NO_FATAL_FAILURE(openWithF4());
  ASSERT_NO_FATAL_FAILURE(pressF4In(*form));
  EXPECT_FALSE(window().isVisible());
}

// One labelled box per parameter, in its group, with the parameter's range,
// its unit, a tooltip of its description and range, and the default shown
// exactly.
TEST_F(ParametersWindowTest, EveryParameterHasABoxInItsGroup) {
  ASSERT_NO_FATAL_FAILURE(openWithF4());
  expectBoxesShow(physik::standardLaws);
  for (const physik::Parameter &p : physik::parameters()) {
    SCOPED_TRACE(std::string(p.name));
    QDoubleSpinBox &b = box(std::string(p.name).c_str());
    EXPECT_EQ(b.minimum(), p.minimum);
    EXPECT_EQ(b.maximum(), p.maximum);
    const auto *group = qobject_cast<QGroupBox *>(b.parentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title().toStdString(), p.group);
    const QString tip = b.toolTip();
    EXPECT_TRUE(tip.contains(QString::fromUtf8(
        p.description.data(), qsizetype(p.description.size()))))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QString::fromStdString(physik::rangeText(p))))
        << tip.toStdString();
    QLabel *label = nullptr;
    QLabel *unit = nullptr;
    for (QLabel *l : group->findChildren<QLabel *>())
      if (l->buddy() == &b)
        label = l;
      else if (l->text().toStdString() == p.unit)
        unit = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), p.label);
    EXPECT_TRUE(p.unit == "1" || unit != nullptr) << p.unit;
  }
}

// An edit is one action: the laws change at once, the particles only at
// the next step, which is the headless run's step under the same laws and
// not the standard one; Ctrl+Z in either window gives the old laws back and
// Ctrl+Shift+Z the new ones.
TEST_F(ParametersWindowTest, AnEditIsOneActionThatTheNextStepReads) {
  ASSERT_NO_FATAL_FAILURE(openWithF4());
  const std::vector<std::uint32_t> before = stateBits(sim());
  const int actionsBefore = actions();
  type("spring.compression_factor", QStringLiteral("10"));
  const physik::ForceLaws stiffer = lawsWith("spring.compression_factor", 10);
  EXPECT_EQ(laws(), stiffer);
  EXPECT_EQ(actions(), actionsBefore + 1);
  EXPECT_EQ(window().status()->text(), QString());
  testsupport::RecordingMessages quiet;
  run::Run headless(quiet);
  ASSERT_EQ(headless.setLaws(stiffer), "");
  EXPECT_EQ(stateBits(sim()), stateBits(headless.state()));

  form->stepForward();
  headless.step();
  EXPECT_EQ(stateBits(sim()), stateBits(headless.state()));
  run::Run standard(quiet);
  standard.step();
  int movedOtherwise = 0;
  for (int i = 1; i <= sim().particleCount; ++i)
    movedOtherwise += !testsupport::sameBits(
        sim().particles[i].position, standard.state().particles[i].position);
  EXPECT_GT(movedOtherwise, 0);

  // The undo takes the step after the edit back with it.
  ASSERT_NO_FATAL_FAILURE(undoIn(*form));
  EXPECT_EQ(stateBits(sim()), before);
  expectBoxesShow(physik::standardLaws);
  // From a box too: the run's undo, not the box's own.
  QDoubleSpinBox *focused = &box("spring.compression_factor");
  ASSERT_NO_FATAL_FAILURE(undoIn(window(), focused, true));
  expectBoxesShow(stiffer);
  ASSERT_NO_FATAL_FAILURE(undoIn(window(), focused));
  expectBoxesShow(physik::standardLaws);
}

// Each arrow step is an action of its own, at the box's adaptive step.
TEST_F(ParametersWindowTest, EachArrowStepIsOneAction) {
  ASSERT_NO_FATAL_FAILURE(openWithF4());
  const int actionsBefore = actions();
  QDoubleSpinBox &rest = box("spring.rest_length");
  QApplication::setActiveWindow(&window());
  QTest::keyClick(&rest, Qt::Key_Up);
  QTest::keyClick(&rest, Qt::Key_Up);
  EXPECT_EQ(laws(), lawsWith("spring.rest_length", 47));
  EXPECT_EQ(actions(), actionsBefore + 2);
  ASSERT_NO_FATAL_FAILURE(undoIn(window()));
  EXPECT_EQ(laws(), lawsWith("spring.rest_length", 46));
  EXPECT_EQ(rest.value(), 46);
}

TEST_F(ParametersWindowTest, DefaultsRestoresEveryParameterAsOneAction) {
  ASSERT_NO_FATAL_FAILURE(openWithF4());
  type("shell.mass", QStringLiteral("4"));
  type("attraction.depth", QStringLiteral("0.25"));
  physik::ForceLaws changed = lawsWith("shell.mass", 4);
  changed.attraction.depth = 0.25;
  ASSERT_EQ(laws(), changed);
  const int actionsBefore = actions();

  QTest::mouseClick(window().defaultsButton(), Qt::LeftButton);
  expectBoxesShow(physik::standardLaws);
  EXPECT_EQ(actions(), actionsBefore + 1);
  // With the defaults already, nothing more to do.
  QTest::mouseClick(window().defaultsButton(), Qt::LeftButton);
  EXPECT_EQ(actions(), actionsBefore + 1);

  ASSERT_NO_FATAL_FAILURE(undoIn(window()));
  expectBoxesShow(changed);
}

// A value that cannot run, alone or with the others, changes nothing: the
// status line names the parameter and the range it must lie in, and the box
// shows the run's value again.
struct RefusedEdit {
  const char *test;
  const char *parameter;
  const char *typed;
  const char *reason;
};

std::ostream &operator<<(std::ostream &out, const RefusedEdit &edit) {
  return out << edit.parameter << " = " << edit.typed;
}

class RefusedEditTest : public ParametersWindowTest,
                        public testing::WithParamInterface<RefusedEdit> {};

TEST_P(RefusedEditTest, ChangesNothingAndSaysWhy) {
  const RefusedEdit &edit = GetParam();
  ASSERT_NO_FATAL_FAILURE(openWithF4());
  const std::uint64_t revision = form->run().revision();
  const int actionsBefore = actions();
  type(edit.parameter, QString::fromLatin1(edit.typed));
  EXPECT_EQ(form->run().revision(), revision);
  EXPECT_EQ(actions(), actionsBefore);
  expectBoxesShow(physik::standardLaws);
  EXPECT_EQ(window().status()->text().toStdString(), edit.reason);

  // The next good edit clears the reason.
  type("shell.mass", QStringLiteral("3"));
  EXPECT_EQ(laws(), lawsWith("shell.mass", 3));
  EXPECT_EQ(window().status()->text(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedEditTest,
    testing::Values(
        RefusedEdit{"PlateauAboveOnset", "repulsion.plateau", "12",
                    "repulsion.plateau = 12 is out of range: it must lie in "
                    "[0, repulsion.onset = 10)"},
        RefusedEdit{"PeriodBelowTwiceTheReach", "space.period", "90",
                    "space.period = 90 is out of range: it must lie in (100, "
                    "100000] length: more than twice the longest reach of the "
                    "laws"},
        RefusedEdit{"AboveItsOwnRange", "spring.rest_length", "300",
                    "spring.rest_length = 300 is out of range: it must lie in "
                    "[0.5, 200] length"},
        RefusedEdit{"Negative", "shell.mass", "-1",
                    "shell.mass = -1 is out of range: it must lie in [0.01, "
                    "10000] mass"}),
    [](const testing::TestParamInfo<RefusedEdit> &test) {
      return std::string(test.param.test);
    });

// With the defaults the information panel is as before; changed, one line
// says how many differ and names them (the first three).
TEST_F(ParametersWindowTest, TheInformationNamesTheParametersThatDiffer) {
  form->toggleInfo();
  const auto parameterLines = [&] {
    return form->infoLines().filter(QStringLiteral("differ"));
  };
  const qsizetype plainLines = form->infoLines().size();
  EXPECT_TRUE(parameterLines().isEmpty());
  ASSERT_NO_FATAL_FAILURE(openWithF4());

  type("spring.compression_factor", QStringLiteral("10"));
  EXPECT_EQ(parameterLines(), QStringList{"1 parameter differs from defaults: "
                                          "spring.compression_factor"});
  EXPECT_EQ(form->infoLines().size(), plainLines + 1);
  type("shell.mass", QStringLiteral("4"));
  type("attraction.depth", QStringLiteral("1"));
  type("space.period", QStringLiteral("600"));
  EXPECT_EQ(parameterLines(),
            QStringList{"4 parameters differ from defaults: "
                        "spring.compression_factor, shell.mass, "
                        "attraction.depth, \u2026"});

  QTest::mouseClick(window().defaultsButton(), Qt::LeftButton);
  EXPECT_TRUE(parameterLines().isEmpty());
  EXPECT_EQ(form->infoLines().size(), plainLines);
}

// After a step back, a reset, a file opened (without parameters of its own
// or with them) or a change made elsewhere the boxes show the laws of the
// state now; an edit marks the run unsaved.
TEST_F(ParametersWindowTest, TheBoxesFollowTheRun) {
  const QString saved = QString::fromStdString(testsupport::scratchFolder() +
                                               "parameters_follow.json");
  ASSERT_TRUE(form->fileActions().saveTo(saved));
  ASSERT_NO_FATAL_FAILURE(openWithF4());
  form->stepForward();
  type("attraction.range", QStringLiteral("60"));
  EXPECT_TRUE(form->fileActions().hasUnsavedChanges());
  const physik::ForceLaws wider = lawsWith("attraction.range", 60);
  form->stepForward();
  form->stepBack();
  expectBoxesShow(wider);
  form->stepBack();
  expectBoxesShow(physik::standardLaws);
  form->stepForward();
  form->stepForward();
  expectBoxesShow(wider);
  form->reset();
  expectBoxesShow(physik::standardLaws);
  type("attraction.range", QStringLiteral("60"));
  ASSERT_TRUE(form->fileActions().openFrom(saved));
  expectBoxesShow(physik::standardLaws);
  // A run saved with other parameters opens with them.
  const QString savedWider = QString::fromStdString(
      testsupport::scratchFolder() + "parameters_follow_wider.json");
  type("attraction.range", QStringLiteral("60"));
  ASSERT_TRUE(form->fileActions().saveTo(savedWider));
  QTest::mouseClick(window().defaultsButton(), Qt::LeftButton);
  expectBoxesShow(physik::standardLaws);
  ASSERT_TRUE(form->fileActions().openFrom(savedWider));
  expectBoxesShow(wider);

  // A set of laws put in place other than by an action shows at the tick.
  const physik::ForceLaws heavier = lawsWith("shell.mass", 7);
  sim().laws = heavier;
  form->tick();
  expectBoxesShow(heavier);
}

// Started with parameters set on the command line, the window and the
// information show them.
TEST_F(ParametersWindowTest, ShowsTheParametersTheRunStartedWith) {
  run::StartOptions options;
  options.parameters = {{physik::findParameter("shell.mass"), 4}};
  run::Start start = run::readStart(options);
  ASSERT_EQ(start.error, "");
  form->applyStart(std::move(start));
  ASSERT_NO_FATAL_FAILURE(openWithF4());
  expectBoxesShow(lawsWith("shell.mass", 4));
  EXPECT_EQ(form->infoLines().filter(QStringLiteral("differ")),
            QStringList{"1 parameter differs from defaults: shell.mass"});
}

// The window's ticks under laws edited in its boxes are the headless run's
// steps under the same laws, bit for bit, with the attraction on and a kick.
struct ChangedLaw {
  const char *test;
  const char *parameter;
  const char *typed;
  double value;
};

std::ostream &operator<<(std::ostream &out, const ChangedLaw &law) {
  return out << law.parameter << " = " << law.typed;
}

class ChangedLawTest : public ParametersWindowTest,
                       public testing::WithParamInterface<ChangedLaw> {};

TEST_P(ChangedLawTest, WindowTicksAreTheHeadlessRunsSteps) {
  const ChangedLaw &law = GetParam();
  ASSERT_NO_FATAL_FAILURE(openWithF4());
  click("attractionButton");
  click("attractionButton");
  type(law.parameter, QString::fromLatin1(law.typed));
  const physik::ForceLaws changed = lawsWith(law.parameter, law.value);
  ASSERT_EQ(laws(), changed);
  click("pauseButton");
  click("tiltButton");

  testsupport::RecordingMessages quiet;
  run::Run headless(quiet);
  headless.setAttractionMode(physik::AttractionMode::allPairs);
  ASSERT_EQ(headless.setLaws(changed), "");
  headless.togglePause();
  headless.kick();
  for (int k = 1; k <= 200; ++k) {
    time.advanceMs(10);
    form->tick();
    headless.step();
    ASSERT_EQ(sim().stepCount, k);
    ASSERT_EQ(stateBits(sim()), stateBits(headless.state())) << "step " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Laws, ChangedLawTest,
    testing::Values(
        ChangedLaw{"StifferCompression", "spring.compression_factor", "10", 10},
        ChangedLaw{"HeavierParticles", "shell.mass", "10", 10},
        ChangedLaw{"NoAttraction", "attraction.depth", "0", 0},
        ChangedLaw{"ShorterPeriod", "space.period", "150", 150},
        ChangedLaw{"LessDamping", "shell.velocity_kept", "0.95", 0.95},
        ChangedLaw{"StrongerKick", "shell.kick_strength", "4", 4}),
    [](const testing::TestParamInfo<ChangedLaw> &test) {
      return std::string(test.param.test);
    });

// What the name says, seen in the window: a stiffer compression spring
// gives a smaller compression at start-up. The start-up springs are
// compressed; after 300 steps the standard laws hold about 30 length units
// of compression in all, the compression factor of 10 nearly none.
TEST_F(ParametersWindowTest, AStifferCompressionSpringCompressesLess) {
  testsupport::RecordingMessages quiet;
  run::Run standard(quiet);
  standard.togglePause();
  for (int k = 0; k < 300; ++k)
    standard.step();

  ASSERT_NO_FATAL_FAILURE(openWithF4());
  type("spring.compression_factor", QStringLiteral("10"));
  click("pauseButton");
  for (int k = 0; k < 300; ++k) {
    time.advanceMs(10);
    form->tick();
  }
  ASSERT_EQ(sim().stepCount, 300);
  EXPECT_GT(compression(standard.state()), 10);
  EXPECT_LT(compression(sim()), 0.1 * compression(standard.state()));
}

} // namespace
