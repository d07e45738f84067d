// The real window under a long seeded random sequence of what a user can
// do: clicks on every control, presses, moves and releases with every set of
// buttons and modifiers over the view and the gauge, inside and outside them,
// resizes from 1 x 1 to 4000 x 3000, and running and paused stretches. The
// ticks are called directly. After every action the invariants must hold.
//
//   SPRINGSHELL_STRESS_ACTIONS  number of actions (default below)
//   SPRINGSHELL_STRESS_SEED     seed of the sequence
#include "invariants.h"
#include "tests/support/form_controls.h"
#include "tests/support/manual_time.h"

#include "display/draw_items.h"
#include "display/gl_basic.h"
#include "display/pick.h"
#include "display/render_state.h"
#include "simulation/time_step.h"
#include "tests/support/recording_messages.h"
#include "window/axis_picturebox.h"
#include "window/message_box.h"
#include "window/simulation_form.h"
#include "window/view_picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

// Sized so that the sanitizer build gets through it in a few minutes.
constexpr long defaultActions = 20000;
constexpr std::uint32_t defaultSeed = 20240611;
// A fresh window after this many actions: the particles are gone well
// before, and a new start-up is part of what a user sees.
constexpr long sessionLength = 1500;
// The last actions shown when something breaks.
constexpr std::size_t actionsRecalled = 25;

long environmentNumber(const char *name, long fallback) {
  const char *text = std::getenv(name);
  if (text == nullptr || *text == '\0')
    return fallback;
  return std::strtol(text, nullptr, 10);
}

Qt::KeyboardModifiers modifiersOf(int code) {
  Qt::KeyboardModifiers m;
  m.setFlag(Qt::ShiftModifier, code & 1);
  m.setFlag(Qt::ControlModifier, code & 2);
  m.setFlag(Qt::AltModifier, code & 4);
  return m;
}

Qt::MouseButtons buttonsOf(int code) {
  Qt::MouseButtons b;
  b.setFlag(Qt::LeftButton, code & 1);
  b.setFlag(Qt::RightButton, code & 2);
  b.setFlag(Qt::MiddleButton, code & 4);
  return b;
}

Qt::MouseButton buttonOf(int code) {
  return code == 1   ? Qt::LeftButton
         : code == 2 ? Qt::RightButton
                     : Qt::MiddleButton;
}

// What the whole run went through, for the closing note.
struct Tally {
  long actions = 0;
  long ticks = 0;
  long runningSteps = 0;
  long emptyRemovals = 0;
  long sessionsEmptied = 0;
  long nonFiniteStops = 0;
  long otherMessages = 0;
  long largestWindows = 0;
};

class RandomUse {
public:
  RandomUse(std::uint32_t seed, Tally &tally) : random_(seed), tally_(tally) {}

  // A new window; "removal pressure" decides how fast this session's
  // particles go, so that some sessions run long with many particles and
  // others end with none.
  void openWindow() {
    form_.reset();
    messages_.shown.clear();
    form_ = std::make_unique<SimulationForm>(messages_);
    // One step per running tick, whatever the test's own pace.
    form_->setTimeSource(testsupport::stoppedTime());
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    ASSERT_TRUE(form_->loaded());
    // The program enables and disables the timer as it likes; the test
    // ticks by hand whenever it is enabled, so it must never fire itself.
    testsupport::child<QTimer>(*form_, "timer")->stop();
    testsupport::child<QTimer>(*form_, "timer")->setInterval(3600 * 1000);
    testsupport::child<QTimer>(*form_, "timer")->start();
    draining_ = chance(0.6);
    heldButtons_ = 0;
    emptied_ = false;
  }

  // One random action, then the invariants.
  void act() {
    const int kind = pick({14, 12, 24, 12, 3, 8, 3, 3, 7});
    switch (kind) {
    case 0:
      clickControl();
      break;
    case 1:
      viewPress();
      break;
    case 2:
      viewMove();
      break;
    case 3:
      viewRelease();
      break;
    case 4:
      gaugeEvent(QEvent::MouseButtonPress);
      break;
    case 5:
      gaugeEvent(QEvent::MouseMove);
      break;
    case 6:
      gaugeEvent(QEvent::MouseButtonRelease);
      break;
    case 7:
      resizeWindow();
      break;
    default:
      stretch();
      break;
    }
    if (chance(0.5))
      tick();
    ++tally_.actions;
    check();
  }

  void closeWindow() {
    countMessages();
    form_.reset();
  }

  bool failed() const { return !failure_.empty(); }
  const std::string &failure() const { return failure_; }

private:
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int between(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random_);
  }
  double real(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random_);
  }
  int pick(std::initializer_list<double> weights) {
    return std::discrete_distribution<int>(weights)(random_);
  }

  void note(const std::string &what) {
    recent_.push_back(what);
    if (recent_.size() > actionsRecalled)
      recent_.pop_front();
  }

  physik::SimulationState &sim() { return form_->run().editState(); }

  void clickControl() {
    SimulationForm &f = *form_;
    const double removalWeight = draining_ ? 20 : 1;
    const int which = pick({3, 1, 1, 3, 1, removalWeight, 3, 3});
    QWidget *control = nullptr;
    switch (which) {
    case 0:
      control = testsupport::child<QPushButton>(f, "tiltButton");
      break;
    case 1:
      control = testsupport::child<QPushButton>(f, "clearButton");
      break;
    case 2:
      control = testsupport::child<QCheckBox>(f, "clsCheckbox");
      break;
    case 3:
      control = testsupport::child<QPushButton>(f, "pauseButton");
      break;
    case 4:
      control = testsupport::child<QPushButton>(f, "Command1");
      break;
    case 5:
      control = testsupport::child<QPushButton>(f, "Command2");
      if (sim().particleCount == 0)
        ++tally_.emptyRemovals;
      break;
    case 6:
      control = testsupport::child<QCheckBox>(f, "OGLcheckbox");
      break;
    default:
      control = testsupport::child<QPushButton>(f, "attractionButton");
      break;
    }
    note("click " + control->objectName().toStdString());
    // A check box toggles when its indicator is clicked.
    const bool checkbox = qobject_cast<QCheckBox *>(control) != nullptr;
    const QPoint where =
        checkbox ? QPoint(6, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, {}, where);
  }

  // Where a pointer event goes: inside the drawing area, on a particle's
  // point as the picture on show has it, or outside the area.
  QPointF position(double width, double height) {
    const int n = sim().particleCount;
    switch (pick({4, 4, 3, 1})) {
    case 0:
      return {real(0, width), real(0, height)};
    case 1: {
      if (n == 0)
        return {real(0, width), real(0, height)};
      const int i = between(1, n);
      QPointF p;
      if (testsupport::child<ViewPicture>(*form_, "anzeigePicture")
              ->glViewShown()) {
        const Vektor::Vector3 s =
            glBasic::projectPoint(form_->gl(), sim().particles[i].position);
        p = {s.x, s.y};
      } else {
        p = {flatview::flatPointX(form_->flatView(), i),
             flatview::flatPointY(form_->flatView(), i)};
      }
      return p + QPointF(real(-3, 3), real(-3, 3));
    }
    case 2: {
      const double x =
          chance(0.5) ? real(-400, -0.5) : real(width, width + 400);
      const double y =
          chance(0.5) ? real(-400, -0.5) : real(height, height + 400);
      return chance(0.5) ? QPointF(x, real(0, height))
                         : QPointF(chance(0.5) ? x : real(0, width), y);
    }
    default:
      return {real(-1e5, 1e5), real(-1e5, 1e5)};
    }
  }

  void send(QWidget *target, QEvent::Type type, QPointF at,
            Qt::MouseButton button, int held, int modifiers) {
    const QPointF local = at + QPointF(target->contentsRect().topLeft());
    QMouseEvent event(type, local, target->mapToGlobal(local), button,
                      buttonsOf(held), modifiersOf(modifiers));
    QApplication::sendEvent(target, &event);
  }

  std::string describe(const char *what, int button, int held, int modifiers,
                       QPointF at) {
    std::ostringstream out;
    out << what << " button " << button << " held " << held << " shift "
        << modifiers << " at (" << at.x() << ", " << at.y() << ")";
    return out.str();
  }

  ViewPicture *view() {
    return testsupport::child<ViewPicture>(*form_, "anzeigePicture");
  }

  void viewPress() {
    const int button = std::array{1, 2, 4}[between(0, 2)];
    heldButtons_ |= button;
    const int modifiers = between(0, 7);
    const QPointF at = position(view()->innerWidth(), view()->innerHeight());
    note(describe("view press", button, heldButtons_, modifiers, at));
    send(view(), QEvent::MouseButtonPress, at, buttonOf(button), heldButtons_,
         modifiers);
  }

  void viewMove() {
    // Mostly the buttons a press left down; sometimes any set at all.
    const int held = chance(0.7) ? heldButtons_ : between(0, 7);
    const int modifiers = chance(0.5) ? 0 : between(0, 7);
    const QPointF at = position(view()->innerWidth(), view()->innerHeight());
    note(describe("view move", 0, held, modifiers, at));
    send(view(), QEvent::MouseMove, at, Qt::NoButton, held, modifiers);
  }

  void viewRelease() {
    const int button = std::array{1, 2, 4}[between(0, 2)];
    heldButtons_ &= ~button;
    const int modifiers = between(0, 7);
    const QPointF at = position(view()->innerWidth(), view()->innerHeight());
    note(describe("view release", button, heldButtons_, modifiers, at));
    send(view(), QEvent::MouseButtonRelease, at, buttonOf(button), heldButtons_,
         modifiers);
  }

  void gaugeEvent(QEvent::Type type) {
    AxisPicturebox *gauge =
        testsupport::child<AxisPicturebox>(*form_, "AxisPicturebox");
    // A hidden gauge gets no events: the pointer is then over the view.
    if (!gauge->isVisible()) {
      viewMove();
      return;
    }
    const int button = std::array{1, 2, 4}[between(0, 2)];
    if (type == QEvent::MouseButtonPress)
      heldButtons_ |= button;
    if (type == QEvent::MouseButtonRelease)
      heldButtons_ &= ~button;
    const int held =
        type == QEvent::MouseMove && chance(0.4) ? between(0, 7) : heldButtons_;
    const int modifiers = between(0, 7);
    const QRect inner = gauge->contentsRect();
    const QPointF at =
        chance(0.8) ? QPointF(real(0, inner.width()), real(0, inner.height()))
                    : QPointF(real(-300, 300), real(-300, 300));
    note(describe(type == QEvent::MouseMove ? "gauge move"
                                            : "gauge press or "
                                              "release",
                  type == QEvent::MouseMove ? 0 : button, held, modifiers, at));
    send(gauge, type, at,
         type == QEvent::MouseMove ? Qt::NoButton : buttonOf(button), held,
         modifiers);
  }

  // The extremes of the range often, sizes in between otherwise; most are
  // no larger than a screen, since a software renderer draws a 4000 x 3000
  // view slowly.
  void resizeWindow() {
    QSize size;
    switch (pick({1, 1, 1, 1, 6, 2})) {
    case 0:
      size = {1, 1};
      break;
    case 1:
      size = {4000, 3000};
      break;
    case 2:
      size = {1047, 707};
      break;
    case 3:
      size = {between(1, 20), between(1, 60)};
      break;
    case 4:
      size = {between(1, 1300), between(1, 900)};
      break;
    default:
      size = {between(1, 4000), between(1, 3000)};
      break;
    }
    if (size.width() * size.height() > 2400 * 1800)
      ++tally_.largestWindows;
    note("resize to " + std::to_string(size.width()) + " x " +
         std::to_string(size.height()));
    form_->resize(size);
    QElapsedTimer waited;
    waited.start();
    while (form_->size() != size && waited.elapsed() < 2000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (form_->size() != size)
      failure_ = "the window did not take the size " + recent_.back();
  }

  // A stretch of ticks, long now and then; kicks and mode changes come from
  // the clicks around it.
  void stretch() {
    const int ticks = chance(0.08) ? between(50, 200) : between(1, 5);
    note("stretch of " + std::to_string(ticks) + " ticks");
    for (int t = 0; t < ticks && !failed(); ++t) {
      if (chance(0.01))
        QTest::mouseClick(testsupport::child<QPushButton>(*form_, "tiltButton"),
                          Qt::LeftButton);
      tick();
      check();
    }
  }

  void tick() {
    // A flat-view press holds the timer: then no tick runs.
    if (!testsupport::child<QTimer>(*form_, "timer")->isActive())
      return;
    const std::int64_t before = sim().stepCount;
    form_->tick();
    ++tally_.ticks;
    tally_.runningSteps += sim().stepCount - before;
  }

  void check() {
    if (failed())
      return;
    std::string broken = stress::checkSimulation(sim());
    if (broken.empty())
      broken = stress::checkWindowNumbers(
          sim(), form_->scene(), form_->run().selectedParticle(),
          form_->run().pointedParticle(), form_->gestures().fieldOfView);
    if (broken.empty())
      broken = stress::checkMessages(messages_.shown);
    if (broken.empty() && QApplication::activeModalWidget() != nullptr)
      broken = "a modal window is open";
    if (!emptied_ && sim().particleCount == 0) {
      emptied_ = true;
      ++tally_.sessionsEmptied;
    }
    if (broken.empty())
      return;
    std::ostringstream out;
    out << broken << "\nafter action " << tally_.actions + 1
        << "; the last actions:";
    for (const std::string &a : recent_)
      out << "\n  " << a;
    failure_ = out.str();
  }

  void countMessages() {
    for (const std::string &text : messages_.shown) {
      if (text == physik::nonFiniteStopMessage)
        ++tally_.nonFiniteStops;
      else
        ++tally_.otherMessages;
    }
  }

  std::mt19937 random_;
  Tally &tally_;
  testsupport::RecordingMessages messages_;
  std::unique_ptr<SimulationForm> form_;
  int heldButtons_ = 0;
  bool draining_ = false;
  bool emptied_ = false;
  std::string failure_;
  std::deque<std::string> recent_;
};

TEST(RandomUse, EveryInvariantHoldsAfterEveryAction) {
  const long actions =
      environmentNumber("SPRINGSHELL_STRESS_ACTIONS", defaultActions);
  const auto seed = static_cast<std::uint32_t>(
      environmentNumber("SPRINGSHELL_STRESS_SEED", defaultSeed));
  Tally tally;
  RandomUse use(seed, tally);
  for (long done = 0; done < actions && !use.failed();) {
    use.openWindow();
    ASSERT_FALSE(HasFatalFailure());
    for (long k = 0; k < sessionLength && done < actions && !use.failed();
         ++k, ++done)
      use.act();
    use.closeWindow();
  }
  ASSERT_FALSE(use.failed()) << "seed " << seed << ": " << use.failure();

  std::cout << "seed " << seed << ": " << tally.actions << " actions, "
            << tally.ticks << " ticks, " << tally.runningSteps
            << " running steps, " << tally.sessionsEmptied
            << " sessions down to no particle, " << tally.emptyRemovals
            << " removals asked with none left, " << tally.largestWindows
            << " windows above 2400 x 1800, " << tally.nonFiniteStops
            << " stops for a value that is not finite, " << tally.otherMessages
            << " other messages\n";
}

} // namespace
