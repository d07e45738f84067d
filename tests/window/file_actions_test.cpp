// The window's file side: save and open through their keys, a bad file that
// changes nothing, the windowed run equal to the headless one, trajectory
// recording and screenshots.
#include "files/atomic_write.h"
#include "files/state_file.h"
#include "headless/headless_screenshot.h"
#include "run/run.h"
#include "run/start.h"
#include "tests/support/bad_state_files.h"
#include "tests/support/manual_time.h"
#include "tests/support/parameter_sets.h"
#include "tests/support/sample_runs.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/step_range.h"
#include "tests/window/form_fixture.h"
#include "window/busy_cursor.h"
#include "window/file_actions.h"
#include "window/gl_view.h"
#include "window/view_movie.h"
#include "window/view_picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

using testsupport::contentsOf;
using testsupport::firstDifference;
using testsupport::scratchFolder;
using testsupport::textOf;

class FileActionsTest : public FormTest {
protected:
  // The base class must open the form first, since there is no form to take the chooser before
  // that. The lambda holds the fixture and reads answer at the moment of the call, so a test can
  // change the reply between two key presses.
  void SetUp() override {
    FormTest::SetUp();
    form->fileActions().setFileChooser([this](FileActions::Request request) {
      asked.push_back(request);
      return answer;
    });
  }

  FileActions &actions() { return form->fileActions(); }
  // Writes the live state and the present view settings in the form of a state file, so the window
  // can be compared directly with a file on disk or with an earlier text of itself.
  std::string windowText() {
    return files::stateFileText(sim(), form->viewSettings());
  }

  // A run with every field in use, saved; returns its path.
  std::string savedBusyRun(const char *name, int mode = 1) {
    const testsupport::SampleRun run = testsupport::busyRun(mode);
    const std::string path = scratchFolder() + name;
    EXPECT_EQ(files::saveStateFile(path, *run.sim, run.view), "");
    return path;
  }

  // The keys are window shortcuts: they reach the active window only. Other
  // tests' windows on the same X server may hold the server's focus, so the
  // window is made Qt's active one right before the key, which Qt delivers
  // at once (no event in between could take the activation away).
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QApplication::setActiveWindow(form.get());
    // A failure here leaves press() only. The key is then not sent, but the calling test goes on
    // with its next line.
    ASSERT_EQ(QApplication::activeWindow(), form.get());
    QTest::keyClick(form.get(), key, modifiers);
  }

  // Requests in the order they were made. The size tells whether a key asked for a name at all,
  // the entries tell for what purpose.
  std::vector<FileActions::Request> asked;
  // The name the chooser gives back. An empty one stands for a cancelled dialog.
  QString answer;
};

TEST_F(FileActionsTest, OpenedRunIsTheSavedOneAndSavesToTheSameFile) {
  const std::string path = savedBusyRun("window_open.json");
  // The message is read with at(0) only if the open fails, because gtest evaluates the streamed
  // part on failure alone. With no message at all, at(0) would throw.
  ASSERT_TRUE(actions().openFrom(QString::fromStdString(path)))
      << messages.shown.at(0);
  EXPECT_EQ(firstDifference(windowText(), contentsOf(path)), "");
  // The run was saved in mode 1. The caption shows that opening also updates the controls, which
  // the comparison of texts cannot see.
  EXPECT_EQ(testsupport::child<QPushButton>(*form, "attractionButton")->text(),
            QStringLiteral("toggle attraction 1"));
  // The window starts with a field of view of 80, so 37 can only have come from the file and shows
  // that its view settings reached the drawing state.
  EXPECT_EQ(form->gl().fovY, 37.0);
  const std::string again = scratchFolder() + "window_open_again.json";
  ASSERT_TRUE(actions().saveTo(QString::fromStdString(again)));
  // Saving what was just opened must give the same text again: nothing may be lost or rounded on
  // the way through the window.
  EXPECT_EQ(firstDifference(contentsOf(again), contentsOf(path)), "");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FileActionsTest, CtrlSAsksForANameTheFirstTimeOnlyAndCtrlShiftSAlways) {
  const std::string first = scratchFolder() + "window_first.json";
  answer = QString::fromStdString(first);
  press(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(asked, std::vector{FileActions::Request::saveRun});
  EXPECT_EQ(firstDifference(contentsOf(first), windowText()), "");

  // The window starts paused, so this click sets it running and the tick changes the state.
  // Without that step the old file would still match, and the second save would prove nothing.
  testsupport::child<QPushButton>(*form, "pauseButton")->click();
  form->tick();
  press(Qt::Key_S, Qt::ControlModifier);
  // The name from the first save is used again, so the count of requests stays at one while the
  // file's contents are renewed.
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(firstDifference(contentsOf(first), windowText()), "");

  const std::string second = scratchFolder() + "window_second.json";
  answer = QString::fromStdString(second);
  // With Shift the chooser is asked although a name is known, and the new name becomes the current
  // file.
  press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(firstDifference(contentsOf(second), windowText()), "");
  EXPECT_EQ(actions().currentFile(), answer);
}

TEST_F(FileActionsTest, CtrlOOpensTheChosenFileAndACancelOpensNothing) {
  const std::string before = windowText();
  // An empty answer plays the cancel. The request is still noted, but the run must stay as it was.
  answer.clear();
  press(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(asked, std::vector{FileActions::Request::openRun});
  EXPECT_EQ(firstDifference(windowText(), before), "");
  // This run is saved in mode 2, unlike the start-up run, so the comparison below holds only if
  // the second Ctrl+O really loaded it.
  const std::string path = savedBusyRun("window_ctrl_o.json", 2);
  answer = QString::fromStdString(path);
  press(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(firstDifference(windowText(), contentsOf(path)), "");
}

TEST_F(FileActionsTest, FailedSaveIsToldAndKeepsTheFileName) {
  const std::string good = scratchFolder() + "window_kept.json";
  // A first good save gives the window a file name, which the failed save below could wrongly
  // replace.
  ASSERT_TRUE(actions().saveTo(QString::fromStdString(good)));
  EXPECT_FALSE(actions().saveTo(QStringLiteral("/no/such/folder/run.json")));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find("/no/such/folder/run.json"),
            std::string::npos);
  EXPECT_EQ(actions().currentFile(), QString::fromStdString(good));
}

// Opening, saving and a screenshot's write show the wait cursor while the
// window's thread does them, and give the cursor back on every way out:
// done, failed (before the message is shown), or thrown.
TEST_F(FileActionsTest, FileWorkShowsTheWaitCursorAndGivesItBack) {
  const auto cursorShape = [] {
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor == nullptr ? std::optional<Qt::CursorShape>()
                             : cursor->shape();
  };
  EXPECT_EQ(underBusyCursor(cursorShape), Qt::WaitCursor);
  EXPECT_EQ(cursorShape(), std::nullopt);
  EXPECT_THROW(underBusyCursor([]() -> int { throw std::runtime_error(""); }),
               std::runtime_error);
  EXPECT_EQ(cursorShape(), std::nullopt);

  const std::string good = savedBusyRun("window_busy.json");
  const std::string bad = scratchFolder() + "window_busy_bad.json";
  std::ofstream(bad) << "{";
  const QString missing = QStringLiteral("/no/such/folder/run.png");
  for (const auto &[name, work] :
       std::initializer_list<std::pair<const char *, std::function<bool()>>>{
           {"open",
            [&] { return actions().openFrom(QString::fromStdString(good)); }},
           {"bad open",
            [&] { return actions().openFrom(QString::fromStdString(bad)); }},
           {"save",
            [&] { return actions().saveTo(QString::fromStdString(good)); }},
           {"failed save", [&] { return actions().saveTo(missing); }},
           {"failed screenshot",
            [&] { return actions().writeScreenshot(missing); }}}) {
    work();
    EXPECT_EQ(cursorShape(), std::nullopt) << name;
  }
  EXPECT_EQ(messages.shown.size(), 3u);
}

// The parameter brings a name for the test, a function that makes the bad text from a good one,
// and a piece of the message expected for it.
class BadFileInTheWindow
    : public FileActionsTest,
      public testing::WithParamInterface<testsupport::BadStateFile> {};

// Opening a bad file tells why and leaves the run, its views, the
// selection and the file name exactly as they were.
TEST_P(BadFileInTheWindow, ChangesNothing) {
  const std::string good = savedBusyRun("window_good.json");
  ASSERT_TRUE(actions().openFrom(QString::fromStdString(good)));
  form->setSelectedParticle(5);
  const physik::SimulationState *running = &sim();
  const std::string before = windowText();
  const glBasic::ViewState glBefore = form->gl();

  const std::string bad = scratchFolder() + "window_bad.json";
  ASSERT_EQ(files::writeFileAtomically(
                bad, GetParam().make(textOf(testsupport::startUpRun()))),
            "");
  EXPECT_FALSE(actions().openFrom(QString::fromStdString(bad)));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].rfind(bad + ": ", 0), 0u) << messages.shown[0];
  EXPECT_NE(messages.shown[0].find(GetParam().expected), std::string::npos);
  EXPECT_EQ(&sim(), running);
  EXPECT_EQ(firstDifference(windowText(), before), "");
  EXPECT_EQ(form->gl().modelviewMatrix, glBefore.modelviewMatrix);
  EXPECT_EQ(form->gl().projectionMatrix, glBefore.projectionMatrix);
  EXPECT_EQ(form->run().selectedParticle(), 5);
  EXPECT_EQ(actions().currentFile(), QString::fromStdString(good));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFileInTheWindow,
                         testing::ValuesIn(testsupport::badStateFiles()),
                         [](const auto &test) {
                           // The case's name becomes part of the test's name, so it must be unique
                           // and hold only characters gtest accepts there.
                           return std::string(test.param.name);
                         });

// The window's ticks and the headless run, from the same file and seed,
// with a kick before every 9th step: the same state after every step, in the
// 3-D view and in the flat view.
class WindowAgainstHeadless : public FileActionsTest,
                              public testing::WithParamInterface<bool> {};

TEST_P(WindowAgainstHeadless, AreBitIdenticalStepForStep) {
  run::StartOptions start;
  start.stateFile = savedBusyRun("window_vs_headless.json", 2);
  start.seed = 4711;
  run::Start window = run::readStart(start);
  ASSERT_EQ(window.error, "");
  run::Run headless(messages);
  ASSERT_EQ(headless.start(start), "");
  testsupport::child<QCheckBox>(*form, "OGLcheckbox")->setChecked(GetParam());
  form->applyStart(std::move(window));
  // The flat view's drawing moves its frame's origin to the view's centre;
  // the comparison is of the runs.
  const auto runText = [&](const physik::SimulationState &s) {
    return files::stateFileText(s, headless.views());
  };
  ASSERT_EQ(firstDifference(runText(sim()), runText(headless.state())), "");
  ASSERT_FALSE(sim().paused);
  for (int k = 1; k <= 120; ++k) {
    if (k % 9 == 0)
      testsupport::child<QPushButton>(*form, "tiltButton")->click();
    form->tick();
    if (k % 9 == 0)
      headless.kick();
    headless.step();
    ASSERT_EQ(firstDifference(runText(sim()), runText(headless.state())), "")
        << "step " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Views, WindowAgainstHeadless,
                         testing::Values(true, false), [](const auto &test) {
                           return test.param ? "ThreeD" : "Flat";
                         });

// Under other physical parameters, from a state file that holds them and
// with one more given as the command line gives it: the window's ticks are
// the headless run's, step for step.
class WindowWithParameters
    : public FileActionsTest,
      public testing::WithParamInterface<testsupport::ParameterSet> {};

TEST_P(WindowWithParameters, TicksAreTheHeadlessRunsStepForStep) {
  const testsupport::SampleRun saved =
      testsupport::busyRun(2, 120, testsupport::lawsOf(GetParam()));
  run::StartOptions start;
  start.stateFile = scratchFolder() + "window_parameters.json";
  ASSERT_EQ(files::saveStateFile(start.stateFile, *saved.sim, saved.view), "");
  start.parameters = {{physik::findParameter("spring.stiffness"), 0.25}};
  run::Start window = run::readStart(start);
  ASSERT_EQ(window.error, "");
  run::Run headless(messages);
  ASSERT_EQ(headless.start(start), "");
  form->applyStart(std::move(window));
  physik::ForceLaws expected = saved.sim->laws;
  expected.spring.overall = 0.25;
  EXPECT_EQ(sim().laws, expected);
  const auto runText = [&](const physik::SimulationState &s) {
    return files::stateFileText(s, headless.views());
  };
  for (int k = 1; k <= 60; ++k) {
    if (k % 9 == 0) {
      testsupport::child<QPushButton>(*form, "tiltButton")->click();
      headless.kick();
    }
    form->tick();
    headless.step();
    ASSERT_EQ(firstDifference(runText(sim()), runText(headless.state())), "")
        << "step " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, WindowWithParameters,
                         testing::ValuesIn(testsupport::parameterSets()),
                         [](const auto &test) {
                           return std::string(test.param.name);
                         });

// The headless run without a state file starts where the window starts:
// the same assembly, random source and views.
TEST_F(FileActionsTest, HeadlessStartUpRunIsTheWindowsStartUpRun) {
  EXPECT_EQ(firstDifference(windowText(), textOf(testsupport::startUpRun())),
            "");
}

TEST_F(FileActionsTest, SeedAndModeFromTheCommandLineApplyToTheStartUpRun) {
  run::StartOptions start;
  start.seed = 99;
  start.mode = physik::AttractionMode::allPairs;
  form->applyStart(run::readStart(start));
  EXPECT_EQ(sim().attractionMode, physik::AttractionMode::allPairs);
  EXPECT_EQ(testsupport::child<QPushButton>(*form, "attractionButton")->text(),
            QStringLiteral("toggle attraction 2"));
  std::mt19937 seeded(99);
  EXPECT_TRUE(sim().ownRandomSource().engine() == seeded);
}

TEST_F(FileActionsTest, CtrlTRecordsAFrameForEveryStepUntilPressedAgain) {
  const std::string path = scratchFolder() + "window.xyz";
  answer = QString::fromStdString(path);
  press(Qt::Key_T, Qt::ControlModifier);
  ASSERT_TRUE(actions().isRecording());
  EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("recording")));
  testsupport::child<QPushButton>(*form, "pauseButton")->click();
  for (int k = 0; k < 5; ++k)
    form->tick();
  testsupport::child<QPushButton>(*form, "pauseButton")->click();
  // Paused ticks take no step and record nothing.
  form->tick();
  press(Qt::Key_T, Qt::ControlModifier);
  EXPECT_FALSE(actions().isRecording());
  EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("recording")));
  EXPECT_EQ(asked, std::vector{FileActions::Request::trajectory});
  std::istringstream text(contentsOf(path));
  int frames = 0;
  for (std::string line; std::getline(text, line);)
    frames += line.rfind("Lattice=", 0) == 0;
  EXPECT_EQ(frames, 6);
  EXPECT_TRUE(messages.shown.empty());
}

// Recording over the run's own state file (here through a link to it) is
// refused, and the file keeps the run.
TEST_F(FileActionsTest, RecordingOverTheRunsOwnFileIsRefused) {
  const std::string state = scratchFolder() + "window_own.json",
                    link = scratchFolder() + "window_own_link.xyz";
  ASSERT_TRUE(actions().saveTo(QString::fromStdString(state)));
  const std::string saved = contentsOf(state);
  std::filesystem::remove(link);
  std::filesystem::create_symlink(state, link);
  EXPECT_FALSE(actions().startRecording(QString::fromStdString(link)));
  EXPECT_FALSE(actions().isRecording());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find("is the state file of this run"),
            std::string::npos);
  EXPECT_EQ(contentsOf(state), saved);
}

// Each frame goes out in one write, so the first one already fails.
TEST_F(FileActionsTest, RecordingOnAFullDiskStopsAndSaysSo) {
  EXPECT_FALSE(actions().startRecording(QStringLiteral("/dev/full")));
  EXPECT_FALSE(actions().isRecording());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find("/dev/full: write failed"),
            std::string::npos);
}

TEST_F(FileActionsTest, F12SavesThe3DFrameOnShowInDevicePixels) {
  form->tick();
  const std::string path = scratchFolder() + "window_3d.png";
  answer = QString::fromStdString(path);
  press(Qt::Key_F12);
  ASSERT_EQ(asked, std::vector{FileActions::Request::screenshot});
  const QImage saved(QString::fromStdString(path));
  ASSERT_FALSE(saved.isNull());
  // Both images are brought to RGB888, which has no alpha, so only the colours are compared.
  const QImage shown =
      form->viewPicture().glView().grabFramebuffer().convertToFormat(
          QImage::Format_RGB888);
  // Entries 2 and 3 of the viewport are its width and height in device pixels, which differ from
  // the widget's size on a scaled display.
  EXPECT_EQ(saved.size(),
            QSize(form->gl().viewport[2], form->gl().viewport[3]));
  EXPECT_EQ(saved.size(), shown.size());
  EXPECT_TRUE(saved.convertToFormat(QImage::Format_RGB888) == shown);
}

// The headless run draws without a display what a window that opened the
// same file shows, in each colour scheme; also with pins and a pull.
TEST_F(FileActionsTest, HeadlessScreenshotIsTheFrameTheWindowShows) {
  if (form->devicePixelRatioF() != 1)
    GTEST_SKIP() << "the headless frame has one device pixel per pixel";
  const std::string state = savedBusyRun("window_for_headless.json", 0);
  ASSERT_TRUE(actions().openFrom(QString::fromStdString(state)));
  const files::LoadedRun run = files::readStateFile(state);
  ASSERT_TRUE(run.ok());
  // Adds the window's frames to `frames`, one per scheme.
  const auto expectSameFrames = [&](const physik::SimulationState &sim,
                                    std::vector<QImage> &frames) {
    for (const ogl::ColourScheme scheme : ogl::colourSchemes) {
      SCOPED_TRACE(std::string(ogl::schemeName(scheme)));
      form->setColourScheme(scheme);
      const std::string windowPng = scratchFolder() + "window_frame.png";
      ASSERT_TRUE(actions().writeScreenshot(QString::fromStdString(windowPng)));
      // The window at its start-up size has the headless frame's size.
      EXPECT_EQ(form->gl().viewport,
                (std::array<std::int32_t, 4>{0, 0, headless::screenshotWidth,
                                             headless::screenshotHeight}));

      const std::string headlessPng = scratchFolder() + "headless_frame.png";
      headless::HeadlessScreenshooter shooter(
          headless::screenshotWidth, headless::screenshotHeight, scheme);
      ASSERT_EQ(shooter.writeScreenshot(sim, run.view, headlessPng), "");
      const QImage fromWindow(QString::fromStdString(windowPng));
      const QImage fromHeadless(QString::fromStdString(headlessPng));
      EXPECT_EQ(fromHeadless.size(), fromWindow.size());
      EXPECT_TRUE(fromHeadless == fromWindow);
      frames.push_back(fromWindow);
    }
  };
  std::vector<QImage> plain;
  expectSameFrames(*run.sim, plain);

  SCOPED_TRACE("pinned and pulled");
  ASSERT_TRUE(form->run().togglePin(3));
  const Vektor::Vector3 &pulled = form->sim().particles[5].position;
  ASSERT_TRUE(form->run().beginPull(
      5, Vektor::Vector3{pulled.x + 30, pulled.y, pulled.z + 20}));
  std::vector<QImage> pinned;
  expectSameFrames(form->sim(), pinned);
  ASSERT_EQ(pinned.size(), plain.size());
  for (std::size_t k = 0; k < plain.size(); ++k)
    EXPECT_FALSE(pinned[k] == plain[k]) << k;
}

TEST_F(FileActionsTest, FlatViewScreenshotIsTheCanvasOnShow) {
  testsupport::child<QCheckBox>(*form, "OGLcheckbox")->setChecked(false);
  // This click starts the run. The view changes to the flat picture only at a tick, so the tick
  // must come before the screenshot.
  testsupport::child<QPushButton>(*form, "pauseButton")->click();
  form->tick();
  const std::string path = scratchFolder() + "window_flat.png";
  ASSERT_TRUE(actions().writeScreenshot(QString::fromStdString(path)));
  const QImage saved(QString::fromStdString(path));
  // The grab is limited to the contents rectangle, which leaves the view's frame out, as the saved
  // canvas does.
  const QImage shown =
      form->viewPicture().grab(form->viewPicture().contentsRect()).toImage();
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            shown.convertToFormat(QImage::Format_RGB32));
}

TEST_F(FileActionsTest, ScreenshotIntoAMissingFolderIsTold) {
  form->tick();
  EXPECT_FALSE(
      actions().writeScreenshot(QStringLiteral("/no/such/folder/s.png")));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find("/no/such/folder/s.png"), std::string::npos);
}

// The title names the run's file and marks changes not saved yet.
TEST_F(FileActionsTest, TheTitleShowsTheFileAndUnsavedChanges) {
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1"));
  form->stepForward();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1*"));
  const std::string path = scratchFolder() + "titled.json";
  ASSERT_TRUE(actions().saveTo(QString::fromStdString(path)));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1 - titled.json"));
  press(Qt::Key_T);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1 - titled.json*"));
  ASSERT_TRUE(actions().openFrom(QString::fromStdString(path)));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1 - titled.json"));
  // A new shell run is not the file's run: Ctrl+S asks for a name.
  ASSERT_TRUE(form->newShellRun({2, 1}));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1*"));
  answer = QString();
  asked.clear();
  press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(files::readStateFile(path).sim->particleCount, 92);
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1 - titled.json*"));
}

struct QuitCase {
  const char *name;
  bool changed;
  bool recording;
  // A movie of the view is being recorded.
  bool filming;
  FileActions::CloseAnswer answer;
  bool asked;
  bool closes;
  bool saved;
};

void PrintTo(const QuitCase &c, std::ostream *out) { *out << c.name; }

class QuitTest : public FileActionsTest,
                 public testing::WithParamInterface<QuitCase> {};

// Ctrl+Q with unsaved changes, a trajectory or a movie being recorded asks
// Save, Discard or Cancel; whatever the answer, a recording that ends is a
// complete file.
TEST_P(QuitTest, AsksWhenSomethingWouldBeLost) {
  const QuitCase &c = GetParam();
  const std::string trajectory = scratchFolder() + c.name + ".xyz",
                    state = scratchFolder() + c.name + ".json";
  if (c.recording) {
    ASSERT_TRUE(actions().startRecording(QString::fromStdString(trajectory)));
  }
  const std::string movie = scratchFolder() + c.name + ".mp4";
  if (c.filming) {
    ASSERT_TRUE(form->viewMovie().start(QString::fromStdString(movie)));
  }
  if (c.changed)
    form->stepForward();
  bool askedFirst = false;
  actions().setCloseAsker([&](bool) {
    askedFirst = true;
    return c.answer;
  });
  answer = QString::fromStdString(state);
  press(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(askedFirst, c.asked);
  EXPECT_EQ(!form->isVisible(), c.closes);
  EXPECT_EQ(std::filesystem::exists(state), c.saved);
  if (c.saved) {
    EXPECT_EQ(files::readStateFile(state).sim->stepCount, sim().stepCount);
  }
  EXPECT_EQ(actions().isRecording(), c.recording && !c.closes);
  if (c.filming) {
    form->viewMovie().stop();
    EXPECT_TRUE(form->viewMovie().waitUntilWritten());
    EXPECT_GT(std::filesystem::file_size(movie), 0u);
  }
  if (c.recording && c.closes) {
    // Every frame whole: the file ends with the last particle's line.
    const std::string text = contentsOf(trajectory);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::istringstream lines(text);
    int frames = 0;
    for (std::string line; std::getline(lines, line);)
      frames += line.rfind("Lattice=", 0) == 0;
    EXPECT_EQ(frames, c.changed ? 2 : 1);
  }
}

using Answer = FileActions::CloseAnswer;
INSTANTIATE_TEST_SUITE_P(
    Cases, QuitTest,
    testing::Values(QuitCase{"Unchanged", false, false, false, Answer::cancel,
                             false, true, false},
                    QuitCase{"ChangedCancel", true, false, false,
                             Answer::cancel, true, false, false},
                    QuitCase{"ChangedDiscard", true, false, false,
                             Answer::discard, true, true, false},
                    QuitCase{"ChangedSave", true, false, false, Answer::save,
                             true, true, true},
                    QuitCase{"RecordingCancel", false, true, false,
                             Answer::cancel, true, false, false},
                    QuitCase{"RecordingDiscard", true, true, false,
                             Answer::discard, true, true, false},
                    QuitCase{"FilmingCancel", false, false, true,
                             Answer::cancel, true, false, false},
                    QuitCase{"FilmingDiscard", false, false, true,
                             Answer::discard, true, true, false}),
    [](const auto &test) { return std::string(test.param.name); });

// The step numbers of a trajectory's frames, in the file's order.
std::vector<std::int64_t> frameSteps(const std::string &path) {
  std::vector<std::int64_t> steps;
  std::istringstream text(contentsOf(path));
  for (std::string line; std::getline(text, line);)
    if (const auto at = line.find(" step="); at != std::string::npos)
      steps.push_back(std::stoll(line.substr(at + 6)));
  return steps;
}

// With the clock catching up (several steps in one tick) every step gets
// its frame, once and in order.
TEST_F(FileActionsTest, ARecordingHasEveryStepOnceInOrder) {
  testsupport::ManualTime time;
  form->setTimeSource(time);
  const std::string path = scratchFolder() + "every_step.xyz";
  ASSERT_TRUE(actions().startRecording(QString::fromStdString(path)));
  testsupport::child<QPushButton>(*form, "pauseButton")->click();
  for (int k = 0; k < 6; ++k) {
    time.advanceMs(45);
    form->tick();
  }
  testsupport::child<QPushButton>(*form, "pauseButton")->click();
  const std::int64_t last = sim().stepCount;
  ASSERT_GT(last, 12);
  actions().stopRecording();
  EXPECT_EQ(frameSteps(path), testsupport::stepsFrom(0, last));
}

// Stepping back and undoing take the frames after the new step out of the
// file; stepping forward again records the step once more.
TEST_F(FileActionsTest, StepsBackAndUndoTakeTheirFramesOutOfTheRecording) {
  const std::string path = scratchFolder() + "stepped_back.xyz";
  ASSERT_TRUE(actions().startRecording(QString::fromStdString(path)));
  for (int k = 0; k < 6; ++k)
    form->stepForward();
  form->stepBack();
  form->stepBack();
  EXPECT_EQ(frameSteps(path), testsupport::stepsFrom(0, 4));
  form->stepForward();
  EXPECT_EQ(frameSteps(path), testsupport::stepsFrom(0, 5));
  // An action, then a step, then undo of both: back to before the action.
  press(Qt::Key_T);
  form->stepForward();
  EXPECT_EQ(frameSteps(path), testsupport::stepsFrom(0, 6));
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(sim().stepCount, 5);
  EXPECT_EQ(frameSteps(path), testsupport::stepsFrom(0, 5));
  form->reset();
  EXPECT_EQ(frameSteps(path), testsupport::stepsFrom(0, 0));
  actions().stopRecording();
}

} // namespace
