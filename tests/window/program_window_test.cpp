// The built program's window as a user drives it, each on an X server of its
// own: what its keys save against what the headless run writes.
#include "files/state_file.h"
#include "headless/headless_screenshot.h"
#include "tests/support/program_window.h"
#include "tests/support/sample_runs.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/trajectory_frames.h"
#include "tests/support/whole_frames.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using testsupport::OwnDisplay;
using testsupport::ProgramWindow;

const std::string &folder() { return testsupport::scratchFolder(); }

// The pixels in which two PNG files differ; -1 when either is missing or
// their sizes differ.
long differingPixels(const std::string &a, const std::string &b) {
  const QImage one =
      QImage(QString::fromStdString(a)).convertToFormat(QImage::Format_RGB888);
  const QImage two =
      QImage(QString::fromStdString(b)).convertToFormat(QImage::Format_RGB888);
  if (one.isNull() || two.isNull() || one.size() != two.size())
    return -1;
  long count = 0;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width(); ++x)
      count += one.pixel(x, y) != two.pixel(x, y);
  return count;
}

int runHeadless(const std::string &arguments) {
  const std::string command = "env -u DISPLAY " +
                              std::string(SPRINGSHELL_PROGRAM) +
                              " --headless " + arguments + " >/dev/null";
  return std::system(command.c_str());
}

struct PictureCase {
  const char *name;
  // The headless run that saves the state the window then opens; empty:
  // the window starts with no arguments, as the headless run of no steps.
  std::string run;
  // Pressed in the window before its screenshot (a palette's P).
  std::string keys{};
  // The window grown until its view is 1920 × 1080, the headless picture
  // of that size.
  bool large = false;
};

void PrintTo(const PictureCase &c, std::ostream *out) {
  *out << c.name << " (" << (c.run.empty() ? "no run" : c.run)
       << (c.keys.empty() ? "" : ", keys " + c.keys)
       << (c.large ? ", 1920x1080" : "") << ")";
}

class HeadlessPicture : public testing::TestWithParam<PictureCase> {};

// The window's F12 file and the headless run's screenshot of the same state
// are the same picture, pixel for pixel.
TEST_P(HeadlessPicture, IsTheWindowsScreenshot) {
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty());
  const PictureCase &c = GetParam();
  const std::string name = c.name;
  const std::string state = folder() + name + ".json",
                    headless = folder() + name + "-headless.png",
                    shown = folder() + name + "-window.png";
  const std::string size = c.large ? " --size 1920x1080" : "";
  std::vector<std::string> arguments;
  if (c.run.empty()) {
    ASSERT_EQ(runHeadless("--steps 0 --screenshot " + headless + size), 0);
  } else {
    ASSERT_EQ(runHeadless(c.run + " --save " + state + " --screenshot " +
                          headless + size),
              0);
    arguments.push_back(state);
  }
  ProgramWindow program(display, arguments);
  ASSERT_FALSE(program.window().empty());
  // The view lies 8 pixels in and 40 down, and ends 1.6 short of the right
  // and 8 short of the bottom; its border is 2 pixels wide.
  if (c.large)
    display.xdotool("windowsize --sync " + program.window() + " 1934 1132");
  if (!c.keys.empty())
    program.press(c.keys);
  ASSERT_TRUE(program.screenshot(shown));
  EXPECT_EQ(differingPixels(headless, shown), 0);
}

// A run with three pins, holding a pull at its last step.
const std::string pinnedAndPulled =
    "--steps 300 --pin 5,29,32 --pull 7:-101.46,0,-49.28:1:300";

INSTANTIATE_TEST_SUITE_P(
    States, HeadlessPicture,
    testing::Values(
        PictureCase{"StartUp", ""},
        PictureCase{"ModeNone", "--steps 300 --kick-every 100 --mode 0"},
        PictureCase{"ModeMarkedPairs", "--steps 300 --kick-every 100 --mode 1"},
        PictureCase{"ModeAllPairs",
                    "--steps 300 --kick-every 100 --mode 2 --seed 7"},
        PictureCase{"Shell31", "--shell 3,1 --steps 300 --kick-every 100"},
        PictureCase{"Parameters",
                    "--steps 300 --kick-every 100 --mode 2 --set "
                    "attraction.depth=0.3 --set spring.rest_length=40"},
        PictureCase{"PinnedAndPulled", pinnedAndPulled},
        PictureCase{"PinnedAndPulledViridis",
                    pinnedAndPulled + " --palette viridis", "p"},
        PictureCase{"Shell22Cividis",
                    "--shell 2,2 --steps 200 --kick-every 50 --pin 3 "
                    "--pull 9:0,0,300:1:200 --palette cividis",
                    "p p"},
        PictureCase{"StartUpLarge", "", "", true},
        PictureCase{"Shell51ViridisLarge",
                    "--shell 5,1 --steps 100 --pin 1,2 --pull "
                    "40:0,0,400:1:100 --palette viridis",
                    "p", true}),
    [](const auto &test) { return std::string(test.param.name); });

struct ReopenedCase {
  const char *name;
  // The start, as the command line gives it to both the window and the
  // headless run.
  std::vector<std::string> arguments;
  // xdotool commands on the display before the save (mouse gestures).
  std::string gestures;
};

void PrintTo(const ReopenedCase &c, std::ostream *out) { *out << c.name; }

class ReopenedRun : public testing::TestWithParam<ReopenedCase> {};

// A run saved with Ctrl+S and opened again shows the picture it was saved
// with: the whole projection goes into the file and back.
TEST_P(ReopenedRun, ShowsThePictureItWasSavedWith) {
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty());
  const ReopenedCase &c = GetParam();
  const std::string name = folder() + "reopened-" + c.name;
  const std::string state = name + ".json", saved = name + "-saved.png",
                    opened = name + "-opened.png", start = name + "-start.png";
  {
    ProgramWindow program(display, c.arguments);
    ASSERT_FALSE(program.window().empty());
    if (!c.gestures.empty()) {
      display.xdotool(c.gestures + " mousemove 1919 1199");
      std::string arguments;
      for (const std::string &a : c.arguments)
        arguments += " " + a;
      ASSERT_EQ(runHeadless("--steps 0 --screenshot " + start + arguments), 0);
    }
    ASSERT_TRUE(program.screenshot(saved));
    // The gestures moved the camera.
    if (!c.gestures.empty()) {
      ASSERT_GT(differingPixels(start, saved), 0);
    }
    program.press("ctrl+s");
    ASSERT_TRUE(program.answerFileDialog("Save the run", state));
    ASSERT_TRUE(
        testsupport::waitFor([&] { return std::filesystem::exists(state); }));
  }
  ProgramWindow program(display, {state});
  ASSERT_FALSE(program.window().empty());
  ASSERT_TRUE(program.screenshot(opened));
  EXPECT_EQ(differingPixels(saved, opened), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ReopenedRun,
    testing::Values(ReopenedCase{"StartUp", {}, ""},
                    // A right drag orbits, a Shift + right drag zooms (the view
                    // lies 8 pixels in and 40 down).
                    ReopenedCase{
                        "ShellOrbitedAndZoomed",
                        {"--shell", "3,1"},
                        "mousemove 300 300 mousedown 3 mousemove 330 310 "
                        "mousemove 360 320 mouseup 3 keydown shift mousemove "
                        "300 300 mousedown 3 mousemove 300 290 mousemove 300 "
                        "280 mouseup 3 keyup shift"}),
    [](const auto &test) { return std::string(test.param.name); });

// The save dialogs add the suffix of their filter to a name without one.
TEST(SaveDialogs, AddTheSuffixToANameWithoutOne) {
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty());
  ProgramWindow program(display, {});
  ASSERT_FALSE(program.window().empty());
  const std::string stem = folder() + "suffixless";
  program.press("F12");
  ASSERT_TRUE(program.answerFileDialog("Save a screenshot", stem));
  EXPECT_TRUE(testsupport::waitFor(
      [&] { return std::filesystem::exists(stem + ".png"); }));
  program.press("ctrl+s");
  ASSERT_TRUE(program.answerFileDialog("Save the run", stem));
  EXPECT_TRUE(testsupport::waitFor(
      [&] { return std::filesystem::exists(stem + ".json"); }));
  EXPECT_FALSE(std::filesystem::exists(stem));
}

struct ResetCase {
  const char *name;
  // The headless run whose saved state the window starts with; empty: the
  // window starts with `arguments` alone.
  std::string run;
  std::vector<std::string> arguments;
  // What is done before the first picture and again after the reset.
  std::string keys;
  // Non-empty: a parameters file of this text is given with --parameters.
  std::string parameters{};
  // Non-empty: once at the start, N and these keys in its list make a new
  // run of another shell.
  std::string newShell{};
};

void PrintTo(const ResetCase &c, std::ostream *out) { *out << c.name; }

class Reset : public testing::TestWithParam<ResetCase> {};

// Ctrl+R goes back to how the run started: the same keys after it give the
// same picture as from the start.
TEST_P(Reset, ReturnsToHowTheRunStarted) {
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty());
  const ResetCase &c = GetParam();
  std::vector<std::string> arguments = c.arguments;
  if (!c.run.empty()) {
    const std::string state = folder() + c.name + "-start.json";
    ASSERT_EQ(runHeadless(c.run + " --save " + state), 0);
    arguments.push_back(state);
  }
  if (!c.parameters.empty()) {
    const std::string file = folder() + c.name + "-parameters.json";
    std::ofstream(file) << c.parameters;
    arguments.insert(arguments.end(), {"--parameters", file});
  }
  ProgramWindow program(display, arguments);
  ASSERT_FALSE(program.window().empty());
  if (!c.newShell.empty()) {
    program.press("n");
    ASSERT_TRUE(program.answerDialog("New run", c.newShell));
  }
  const std::string first = folder() + c.name + "-first.png",
                    again = folder() + c.name + "-again.png";
  if (!c.keys.empty())
    program.press(c.keys);
  ASSERT_TRUE(program.screenshot(first));
  program.press("Right Right Right ctrl+r");
  if (!c.keys.empty())
    program.press(c.keys);
  ASSERT_TRUE(program.screenshot(again));
  EXPECT_EQ(differingPixels(first, again), 0);
}

std::string kickAndSteps(int steps) {
  std::string keys = "t";
  for (int k = 0; k < steps; ++k)
    keys += " Right";
  return keys;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, Reset,
    testing::Values(
        ResetCase{"SeedAndMode",
                  "",
                  {"--seed", "5", "--mode", "2"},
                  kickAndSteps(30)},
        ResetCase{"StateFile", "--steps 200 --kick-every 50 --mode 1", {}, ""},
        ResetCase{"Shell", "", {"--shell", "3,1"}, kickAndSteps(30)},
        ResetCase{"Parameters",
                  "",
                  {"--seed", "3", "--set", "attraction.depth=0.3", "--set",
                   "spring.rest_length=40"},
                  kickAndSteps(30),
                  R"({"repulsion.strength": 0.4, "repulsion.onset": 9.5})"},
        ResetCase{"PinnedAndPulledStateFile",
                  "--steps 200 --pin 5,29,32 --pull "
                  "7:-101.46,0,-49.28:1:200 --set attraction.depth=0.3",
                  {},
                  kickAndSteps(10)},
        ResetCase{"NewShellRun", "", {}, kickAndSteps(30), "", "Down Return"}),
    [](const auto &test) { return std::string(test.param.name); });

// A kick taken back by Ctrl+Z is gone, whatever comes next, also when steps
// followed it or a step back and forward come after the undo: single steps
// give the picture of the same steps without a kick.
struct KeysCase {
  const char *name;
  std::string keys;
};

void PrintTo(const KeysCase &c, std::ostream *out) {
  *out << c.name << " (" << c.keys << ")";
}

class UndoOfAKick : public testing::TestWithParam<KeysCase> {};

TEST_P(UndoOfAKick, IsGoneForTheNextSingleSteps) {
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty());
  const std::string name = folder() + "undone-kick-" + GetParam().name;
  const std::string plain = name + "-plain.png", kicked = name + "-kicked.png",
                    kickedStart = name + "-start.json",
                    shown = name + "-window.png";
  ASSERT_EQ(runHeadless("--steps 5 --screenshot " + plain), 0);
  ASSERT_EQ(runHeadless("--steps 1 --kick-every 1 --save " + kickedStart), 0);
  ASSERT_EQ(runHeadless(kickedStart + " --steps 4 --screenshot " + kicked), 0);
  // The kick shows: the test can tell the two apart.
  ASSERT_GT(differingPixels(plain, kicked), 0);
  ProgramWindow program(display, {});
  ASSERT_FALSE(program.window().empty());
  program.press(GetParam().keys);
  ASSERT_TRUE(program.screenshot(shown));
  EXPECT_EQ(differingPixels(plain, shown), 0);
}

// The kick alone, the kick with the steps it kicked, and steps back and
// forward below the undo: each ends at step 5.
INSTANTIATE_TEST_SUITE_P(
    Keys, UndoOfAKick,
    testing::Values(
        KeysCase{"KickPending", "t ctrl+z Right Right Right Right Right"},
        KeysCase{"KickAndTheStepsItKicked",
                 "t Right Right ctrl+z Right Right Right Right Right"},
        KeysCase{"StepsBackAndForthAfterTheUndo",
                 "Right t Right Right ctrl+z Left Right Right Right Right "
                 "Right"}),
    [](const auto &test) { return std::string(test.param.name); });

// A trajectory recorded across a new run from N and the undo that gives the
// run before back: each run's steps once and in order, each from where it
// took over, none taken out by the other.
TEST(TrajectoryInTheWindow, GoesOnAcrossANewRunAndItsUndo) {
  using testsupport::stepFrames;
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty());
  const std::string xyz = folder() + "across-new-run.xyz";
  ProgramWindow program(display, {});
  ASSERT_FALSE(program.window().empty());
  program.press("ctrl+t");
  ASSERT_TRUE(program.answerFileDialog("Record a trajectory", xyz));
  program.press("Right Right Right Right Right n");
  // The shell (2, 0), next after the start-up assembly's (1, 1).
  ASSERT_TRUE(program.answerDialog("New run", "Down Return"));
  program.press("Right Right Right ctrl+z Right ctrl+t");
  // Stopped: the title no longer says so.
  ASSERT_TRUE(testsupport::waitFor(
      [&] { return program.title().find("recording") == std::string::npos; }));
  std::vector<testsupport::FrameHead> expected = stepFrames(92, 0, 5);
  for (const auto &stretch : {stepFrames(122, 0, 3), stepFrames(92, 5, 6)})
    expected.insert(expected.end(), stretch.begin(), stretch.end());
  EXPECT_EQ(testsupport::trajectoryFrames(testsupport::contentsOf(xyz)),
            expected);
}

// A stop signal while the window records: the trajectory is closed on a
// whole frame, and the program ends as the signal ends it.
class StopSignalInTheWindow : public testing::TestWithParam<int> {};

TEST_P(StopSignalInTheWindow, ClosesTheRecordingOnAWholeFrame) {
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty());
  const std::string name = folder() + "window-signal-" +
                           std::to_string(GetParam()),
                    state = name + ".json", xyz = name + ".xyz";
  // A run that runs from the start, so that no key press can go amiss.
  testsupport::SampleRun running = testsupport::startUpRun();
  running.sim->paused = false;
  ASSERT_EQ(files::saveStateFile(state, *running.sim, running.view), "");
  ProgramWindow program(display, {state});
  ASSERT_FALSE(program.window().empty());
  program.press("ctrl+t");
  ASSERT_TRUE(program.answerFileDialog("Record a trajectory", xyz));
  // A few frames, however long they take.
  ASSERT_TRUE(testsupport::waitFor([&] {
    return std::filesystem::exists(xyz) &&
           std::filesystem::file_size(xyz) > 100000;
  }));
  program.signal(GetParam());
  EXPECT_EQ(program.waitForExit(), 128 + GetParam());
  testsupport::expectWholeStartUpFrames(testsupport::contentsOf(xyz));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalInTheWindow,
                         testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto &test) {
                           return std::string(sigabbrev_np(test.param));
                         });

} // namespace
