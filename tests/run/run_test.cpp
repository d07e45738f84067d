// The run without any window: every action is undone and redone bit for
// bit, a step back crosses it, and the run's start, reset, files and
// recorders do what the window and the headless run rely on.
#include "files/state_file.h"
#include "run/renumbering.h"
#include "run/run.h"
#include "simulation/parameters.h"
#include "tests/support/recording_messages.h"
#include "tests/support/sample_runs.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/state_bits.h"
#include "tests/support/trajectory_frames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>

namespace {

using testsupport::stateBits;

// A particle with spring partners none of which is marked yet.
constexpr std::int32_t partnered = 5;

class RunTest : public testing::Test {
protected:
  // Running steps as a tick takes them, with a kick before every 9th.
  void steps(int count) {
    for (int k = 1; k <= count; ++k) {
      if (k % 9 == 0)
        run.kick();
      ASSERT_EQ(run.step(), physik::StepOutcome::stepped);
    }
  }
  std::string path(const char *name) const {
    return testsupport::scratchFolder() + name;
  }

  testsupport::RecordingMessages messages;
  run::Run run{messages};
};

struct ActionCase {
  const char *name;
  std::function<void(run::Run &)> act;
};

void PrintTo(const ActionCase &c, std::ostream *out) { *out << c.name; }

const ActionCase actionCases[] = {
    {"Kick", [](run::Run &r) { r.kick(); }},
    {"JoinByDistance", [](run::Run &r) { r.joinByDistance(); }},
    {"RemoveRandomParticle",
     [](run::Run &r) { EXPECT_GT(r.removeRandomParticle(), 0); }},
    {"RemoveParticle", [](run::Run &r) { EXPECT_TRUE(r.removeParticle(17)); }},
    {"MarkPartners",
     [](run::Run &r) { EXPECT_TRUE(r.markPartners(partnered)); }},
    {"CycleAttractionMode", [](run::Run &r) { r.cycleAttractionMode(); }},
    {"NewShellRun",
     [](run::Run &r) {
       EXPECT_TRUE(r.newShellRun({2, 1}));
     }},
    {"SetAttractionMode",
     [](run::Run &r) {
       r.setAttractionMode(physik::AttractionMode::markedPairs);
     }},
    {"SetLaws",
     [](run::Run &r) {
       physik::ForceLaws laws = r.state().laws;
       laws.spring.compressionFactor = -8;
       laws.attraction.depth = 0.25;
       EXPECT_EQ(r.setLaws(laws), "");
     }},
    {"TogglePin", [](run::Run &r) { EXPECT_TRUE(r.togglePin(partnered)); }},
    {"BeginAndMovePull",
     [](run::Run &r) {
       EXPECT_TRUE(r.beginPull(partnered, {10, 20, 30}));
       r.movePull({15, 20, 30});
     }},
    // One mouse press: a removal, then the partners of the pointed particle
    // marked, as one entry.
    {"RemoveAndMarkAsOneGroup",
     [](run::Run &r) {
       r.beginActionGroup();
       EXPECT_TRUE(r.removeParticle(30));
       EXPECT_TRUE(r.markPartners(partnered));
       r.endActionGroup();
     }},
};

class RunAction : public RunTest,
                  public testing::WithParamInterface<ActionCase> {
protected:
  void SetUp() override {
    run.select(40);
    run.point(partnered + 1);
    // The start-up run is paused; its steps leave it so.
    ASSERT_NO_FATAL_FAILURE(steps(30));
    ASSERT_TRUE(run.state().paused);
  }
};

TEST_P(RunAction, IsUndoneAndRedoneBitForBit) {
  const auto before = stateBits(run.state());
  const control::WindowNumbers numbersBefore = run.numbers();
  const int actionsBefore = run.history().actionsBack();
  GetParam().act(run);
  const auto after = stateBits(run.state());
  const control::WindowNumbers numbersAfter = run.numbers();
  ASSERT_NE(after, before);
  EXPECT_EQ(run.history().actionsBack(), actionsBefore + 1);

  ASSERT_TRUE(run.undo());
  EXPECT_EQ(stateBits(run.state()), before);
  EXPECT_EQ(run.numbers(), numbersBefore);
  ASSERT_TRUE(run.redo());
  EXPECT_EQ(stateBits(run.state()), after);
  EXPECT_EQ(run.numbers(), numbersAfter);
  EXPECT_FALSE(run.redo());
}

// A step, the action, a step: stepping back twice crosses the action with
// the step before it, and stepping forward twice gives every bit back.
TEST_P(RunAction, StepBackCrossesItAndStepForwardRedoesIt) {
  const auto start = stateBits(run.state());
  ASSERT_EQ(run.stepForward(), run::Forward::stepped);
  GetParam().act(run);
  const auto acted = stateBits(run.state());
  ASSERT_EQ(run.stepForward(), run::Forward::stepped);
  const auto end = stateBits(run.state());

  ASSERT_TRUE(run.stepBack());
  EXPECT_EQ(stateBits(run.state()), acted);
  ASSERT_TRUE(run.stepBack());
  EXPECT_EQ(stateBits(run.state()), start);
  ASSERT_EQ(run.stepForward(), run::Forward::restored);
  EXPECT_EQ(stateBits(run.state()), acted);
  ASSERT_EQ(run.stepForward(), run::Forward::restored);
  EXPECT_EQ(stateBits(run.state()), end);
  // Nothing ahead: the next step forward is a new step.
  EXPECT_EQ(run.stepForward(), run::Forward::stepped);
}

TEST_P(RunAction, CountsAsAChange) {
  const std::uint64_t revision = run.revision();
  GetParam().act(run);
  EXPECT_GT(run.revision(), revision);
}

INSTANTIATE_TEST_SUITE_P(Actions, RunAction, testing::ValuesIn(actionCases),
                         [](const auto &test) { return test.param.name; });

TEST_F(RunTest, StartsWithTheStartUpAssemblyAndItsViews) {
  const testsupport::SampleRun startUp = testsupport::startUpRun();
  EXPECT_EQ(stateBits(run.state()), stateBits(*startUp.sim));
  EXPECT_EQ(files::stateFileText(run.state(), run.views()),
            testsupport::textOf(startUp));
  EXPECT_EQ(run.state().messages, &messages);
  EXPECT_EQ(run.chosenAttractionMode(), -1);
  EXPECT_EQ(run.currentFile(), "");
}

// What keeps an action from being one: nothing changes, nothing is kept.
TEST_F(RunTest, ActionsThatWouldChangeNothingAreNotKept) {
  run.kick();
  ASSERT_EQ(run.history().actionsBack(), 1);
  run.kick(); // a kick already due
  EXPECT_FALSE(run.removeParticle(0));
  EXPECT_FALSE(run.removeParticle(run.state().particleCount + 1));
  EXPECT_FALSE(run.markPartners(0));
  EXPECT_TRUE(run.markPartners(partnered));
  EXPECT_FALSE(run.markPartners(partnered)); // all marked already
  EXPECT_EQ(run.history().actionsBack(), 2);
}

// Laws that cannot run are refused with the table's reason, changing
// nothing; the same laws again are no action.
TEST_F(RunTest, SetLawsRefusesASetThatCannotRunAndKeepsNoSameLaws) {
  ASSERT_NO_FATAL_FAILURE(steps(5));
  const auto before = stateBits(run.state());
  const std::uint64_t revision = run.revision();
  physik::ForceLaws bad = run.state().laws;
  bad.wrapPeriod = 60; // not more than twice the attraction's range
  const auto reason = physik::validateLaws(bad);
  ASSERT_TRUE(reason.has_value());
  EXPECT_EQ(run.setLaws(bad), reason->message);
  EXPECT_EQ(run.setLaws(run.state().laws), "");
  EXPECT_EQ(stateBits(run.state()), before);
  EXPECT_EQ(run.revision(), revision);
  EXPECT_EQ(run.history().actionsBack(), 0);
}

// The laws set apply from the next step on, as if the state had always
// had them; a reset goes back to the laws the run started with.
TEST_F(RunTest, SetLawsAppliesAtTheNextStepAndResetGivesTheStartLawsBack) {
  physik::ForceLaws laws = run.state().laws;
  laws.mass = 4;
  laws.spring.restLength = 40;
  auto direct = std::make_unique<physik::SimulationState>();
  direct->copyFrom(run.state());
  direct->laws = laws;
  direct->paused = false;
  ASSERT_EQ(run.setLaws(laws), "");
  ASSERT_NO_FATAL_FAILURE(steps(12));
  for (int k = 1; k <= 12; ++k) {
    if (k % 9 == 0)
      physik::requestShake(*direct);
    ASSERT_EQ(physik::stepSimulation(*direct), physik::StepOutcome::stepped);
  }
  direct->paused = run.state().paused;
  EXPECT_EQ(stateBits(run.state()), stateBits(*direct));
  run.reset();
  EXPECT_EQ(run.state().laws, physik::standardLaws);
}

TEST_F(RunTest, RemovingTheLastParticleLeavesNothingToDraw) {
  while (run.state().particleCount > 0)
    ASSERT_GT(run.removeRandomParticle(), 0);
  EXPECT_EQ(run.removeRandomParticle(), 0);
}

TEST(NumberAfterRemoval, FollowsItsParticleOrBecomesNone) {
  const struct {
    std::int32_t number;
    int removed;
    std::int32_t countBefore;
    std::int32_t after;
  } cases[] = {
      {0, 5, 92, 0},   {4, 5, 92, 4},   {5, 5, 92, 0}, {6, 5, 92, 5},
      {92, 5, 92, 91}, {92, 92, 92, 0}, {1, 1, 1, 0},  {93, 5, 92, 93},
      {-3, 5, 92, -3}, {60, 1, 92, 59},
  };
  for (const auto &c : cases)
    EXPECT_EQ(run::numberAfterRemoval(c.number, c.removed, c.countBefore),
              c.after)
        << c.number << " after removing " << c.removed << " of "
        << c.countBefore;
}

// The held numbers follow a removal: the removed particle's number names
// nothing, those above it move down by one.
TEST_F(RunTest, RemovalRenumbersTheHeldNumbers) {
  run.select(20);
  run.point(10);
  ASSERT_TRUE(run.removeParticle(10));
  EXPECT_EQ(run.selectedParticle(), 19);
  EXPECT_EQ(run.pointedParticle(), 0);
}

TEST_F(RunTest, StepLeavesThePauseAsItWas) {
  ASSERT_TRUE(run.state().paused);
  EXPECT_EQ(run.step(), physik::StepOutcome::stepped);
  EXPECT_TRUE(run.state().paused);
  run.togglePause();
  EXPECT_EQ(run.step(), physik::StepOutcome::stepped);
  EXPECT_FALSE(run.state().paused);
  EXPECT_EQ(run.state().stepCount, 2);
  EXPECT_EQ(run.history().stepsBack(), 2);
}

TEST_F(RunTest, WhileRunningStepForwardAndBackDoNothing) {
  ASSERT_NO_FATAL_FAILURE(steps(3));
  run.togglePause();
  ASSERT_FALSE(run.state().paused);
  const auto bits = stateBits(run.state());
  EXPECT_EQ(run.stepForward(), run::Forward::nothing);
  EXPECT_FALSE(run.stepBack());
  EXPECT_EQ(stateBits(run.state()), bits);
}

// Position and velocity near the float's limit: the step overflows.
TEST_F(RunTest, StepThatWouldNotBeFiniteStopsTheRunAndMovesNothing) {
  run.editState().particles[3].position.x = 3e38f;
  run.editState().particles[3].velocity.x = 3e38f;
  run.togglePause();
  const auto before = stateBits(run.state());
  EXPECT_EQ(run.step(), physik::StepOutcome::stoppedNonFinite);
  EXPECT_TRUE(run.state().paused);
  EXPECT_EQ(run.state().stepCount, 0);
  EXPECT_EQ(run.stepForward(), run::Forward::stopped);
  // Nothing was shown: telling the user is the caller's.
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_NE(stateBits(run.state()), before); // only the pause differs
  run.togglePause();
  EXPECT_EQ(stateBits(run.state()), before);
}

TEST_F(RunTest, ResetGivesTheStartUpStatePausedWithNoHistory) {
  const auto startUp = stateBits(run.state());
  run.togglePause();
  ASSERT_NO_FATAL_FAILURE(steps(40));
  run.joinByDistance();
  run.select(7);
  run.cycleAttractionMode();
  run.reset();
  EXPECT_EQ(stateBits(run.state()), startUp);
  EXPECT_EQ(run.numbers(), control::WindowNumbers{});
  EXPECT_EQ(run.history().stepsBack() + run.history().actionsBack(), 0);
  EXPECT_FALSE(run.undo());
}

// A start from a shell size: the shell as built, framed by the views'
// camera, and what reset goes back to.
TEST_F(RunTest, StartFromAShellSizeIsTheShellAndItsReset) {
  run::StartOptions options;
  options.shell = physik::ShellSize{3, 1};
  ASSERT_EQ(run.start(options), "");
  const auto built = stateBits(*run::shellState({3, 1}));
  EXPECT_EQ(stateBits(run.state()), built);
  EXPECT_EQ(run.state().particleCount, 392);
  EXPECT_EQ(run.views().cameraFrame, run::homeCameraFrame(run.state()));
  run.togglePause();
  ASSERT_NO_FATAL_FAILURE(steps(20));
  run.reset();
  EXPECT_EQ(stateBits(run.state()), built);
}

// A new run is the shell a start of that size builds, as one action; a
// size that does not fit changes nothing.
TEST_F(RunTest, NewShellRunIsTheShellAStartBuildsAndAFittingSizeOnly) {
  ASSERT_NO_FATAL_FAILURE(steps(20));
  const auto before = stateBits(run.state());
  EXPECT_FALSE(run.newShellRun({6, 0}));
  EXPECT_FALSE(run.newShellRun({0, 0}));
  EXPECT_EQ(stateBits(run.state()), before);
  ASSERT_TRUE(run.newShellRun({1, 4}));
  EXPECT_EQ(stateBits(run.state()), stateBits(*run::shellState({1, 4})));
  // The held numbers name nothing; a reset goes back to this run's start.
  EXPECT_EQ(run.numbers(), (control::WindowNumbers{.resetStart = 1}));
  EXPECT_EQ(run.views().cameraFrame, run::homeCameraFrame(run.state()));
  ASSERT_TRUE(run.undo());
  EXPECT_EQ(stateBits(run.state()), before);
}

// A new shell run has no file until it is saved, so that a save cannot put
// it over the file of the run before it; an undo gives that run its file
// back, and a redo the new run its own.
TEST_F(RunTest, ANewShellRunHasAFileOfItsOwn) {
  const std::string opened = testsupport::scratchFolder() + "opened.json";
  const std::string shell = testsupport::scratchFolder() + "shell.json";
  ASSERT_EQ(run.save(opened), "");
  ASSERT_TRUE(run.newShellRun({2, 1}));
  EXPECT_EQ(run.currentFile(), "");
  EXPECT_EQ(files::readStateFile(opened).sim->particleCount, 92);
  ASSERT_EQ(run.save(shell), "");
  EXPECT_EQ(run.currentFile(), shell);
  ASSERT_TRUE(run.undo());
  EXPECT_EQ(run.currentFile(), opened);
  ASSERT_TRUE(run.redo());
  EXPECT_EQ(run.currentFile(), shell);
  ASSERT_EQ(run.open(opened), "");
  EXPECT_EQ(run.currentFile(), opened);
}

// A new shell runs with the run's parameters (a period raised for a large
// shell stays raised); undone, the old run comes back with its own.
TEST_F(RunTest, NewShellRunKeepsTheParameters) {
  physik::ForceLaws wider = run.state().laws;
  wider.wrapPeriod = 1000;
  ASSERT_EQ(run.setLaws(wider), "");
  const auto before = stateBits(run.state());
  ASSERT_TRUE(run.newShellRun({5, 1}));
  EXPECT_EQ(run.state().laws.wrapPeriod, 1000.0f);
  auto shell = run::shellState({5, 1});
  shell->laws = wider;
  EXPECT_EQ(stateBits(run.state()), stateBits(*shell));
  ASSERT_TRUE(run.undo());
  EXPECT_EQ(stateBits(run.state()), before);
  ASSERT_TRUE(run.undo());
  EXPECT_EQ(run.state().laws.wrapPeriod, 500.0f);
}

// A new run made from a shell size is what a reset goes back to, with the
// parameters it was made with; undone, the run before it comes back with
// its own start, and redone, the new one's again.
TEST_F(RunTest, ResetAfterANewShellRunGoesBackToThatShell) {
  physik::ForceLaws wider = run.state().laws;
  wider.wrapPeriod = 1000;
  run::StartOptions options;
  options.seed = 17;
  const auto started = [&] {
    run::Run other(messages);
    other.start(options);
    return stateBits(other.state());
  }();
  // Started with the seed, a parameter set, steps and a new run.
  const auto newShellRun = [&](run::Run &r) {
    ASSERT_EQ(r.start(options), "");
    ASSERT_EQ(r.setLaws(wider), "");
    for (int k = 0; k < 5; ++k)
      r.step();
    ASSERT_TRUE(r.newShellRun({2, 1}));
  };
  ASSERT_NO_FATAL_FAILURE(newShellRun(run));
  const auto built = stateBits(run.state());
  run.kick();
  ASSERT_NO_FATAL_FAILURE(steps(10));
  run.reset();
  EXPECT_EQ(stateBits(run.state()), built);
  EXPECT_EQ(run.state().laws.wrapPeriod, 1000.0f);
  EXPECT_FALSE(run.undo());
  // Reset again: the same start, now the run's own.
  ASSERT_NO_FATAL_FAILURE(steps(3));
  run.reset();
  EXPECT_EQ(stateBits(run.state()), built);

  for (const bool redone : {true, false}) {
    run::Run other(messages);
    ASSERT_NO_FATAL_FAILURE(newShellRun(other));
    for (int k = 0; k < 4; ++k)
      other.step();
    ASSERT_TRUE(other.undo());
    if (redone) {
      ASSERT_TRUE(other.redo());
    }
    other.reset();
    EXPECT_EQ(stateBits(other.state()), redone ? built : started) << redone;
  }
}

// The seed and the mode of a start apply to the start-up assembly, and a
// reset goes back to that start, the random generator included.
TEST_F(RunTest, StartWithSeedAndModeIsWhatAResetGoesBackTo) {
  run::StartOptions options;
  options.seed = 99;
  options.mode = physik::AttractionMode::allPairs;
  ASSERT_EQ(run.start(options), "");
  EXPECT_EQ(run.state().attractionMode, physik::AttractionMode::allPairs);
  EXPECT_EQ(run.chosenAttractionMode(), 2);
  EXPECT_TRUE(run.state().ownRandomSource().engine() == std::mt19937(99));
  const auto started = stateBits(run.state());
  run.togglePause();
  ASSERT_NO_FATAL_FAILURE(steps(10));
  run.removeRandomParticle();
  run.reset();
  EXPECT_EQ(stateBits(run.state()), started);
  EXPECT_TRUE(run.state().ownRandomSource().engine() == std::mt19937(99));
}

TEST_F(RunTest, SavedAndOpenedTheRunGoesOnBitForBit) {
  run.togglePause();
  ASSERT_NO_FATAL_FAILURE(steps(25));
  run.joinByDistance();
  const std::string file = path("run_saved.json");
  files::ViewSettings views = run.views();
  views.fieldOfView = 33;
  ASSERT_EQ(run.save(file, views), "");
  EXPECT_EQ(run.currentFile(), file);
  ASSERT_NO_FATAL_FAILURE(steps(20));
  const auto continued = stateBits(run.state());

  run::Run opened(messages);
  opened.select(3);
  ASSERT_EQ(opened.open(file), "");
  EXPECT_EQ(opened.currentFile(), file);
  EXPECT_EQ(opened.views().fieldOfView, 33);
  EXPECT_EQ(opened.state().messages, &messages);
  // Another run: the held numbers name nothing, and there is no history.
  EXPECT_EQ(opened.numbers(), (control::WindowNumbers{0, 0, 0}));
  EXPECT_FALSE(opened.undo());
  for (int k = 1; k <= 20; ++k) {
    if (k % 9 == 0)
      opened.kick();
    opened.step();
  }
  EXPECT_EQ(stateBits(opened.state()), continued);
}

TEST_F(RunTest, AFileThatCannotBeOpenedChangesNothing) {
  const std::string notJson = path("run_not_json.json");
  std::ofstream(notJson) << "not json";
  run.joinByDistance();
  const auto bits = stateBits(run.state());
  for (const std::string &bad : {path("no-such-file.json"), notJson}) {
    EXPECT_NE(run.open(bad), "");
    run::StartOptions options;
    options.stateFile = bad;
    options.seed = 5;
    EXPECT_NE(run.start(options), "");
  }
  EXPECT_EQ(stateBits(run.state()), bits);
  EXPECT_TRUE(run.undo());
  EXPECT_EQ(run.currentFile(), "");
}

// The trajectory has the state it started with, then a frame for each
// recordFrame() after a step; one without a step since adds nothing.
TEST_F(RunTest, TrajectoryRecordsAFrameOnlyAfterAStep) {
  const std::string file = path("run.xyz");
  ASSERT_EQ(run.startTrajectory(file), "");
  EXPECT_TRUE(run.recordingTrajectory());
  EXPECT_EQ(run.recordFrame(), "");
  ASSERT_NO_FATAL_FAILURE(steps(3));
  EXPECT_EQ(run.recordFrame(), "");
  EXPECT_EQ(run.recordFrame(), "");
  ASSERT_EQ(run.stopTrajectory(), "");
  EXPECT_FALSE(run.recordingTrajectory());
  std::istringstream text(testsupport::contentsOf(file));
  std::vector<std::string> steps;
  for (std::string line; std::getline(text, line);)
    if (const auto at = line.find(" step="); at != std::string::npos)
      steps.push_back(line.substr(at + 6, line.find(' ', at + 1) - at - 6));
  EXPECT_EQ(steps, (std::vector<std::string>{"0", "3"}));
}

// The trajectory is the timeline of the run on show: going back within a
// run takes frames out, and another run in its place (a new run from a
// shell size, the run before it given back by an undo, a file opened) goes
// on as a stretch of its own from its step, the frames before left whole.
TEST_F(RunTest, TrajectoryGoesOnAcrossAnotherRunAsAStretchOfItsOwn) {
  using testsupport::stepFrames;
  const std::string file = path("stretches.xyz"), saved = path("start.json");
  ASSERT_EQ(run.save(saved), "");
  ASSERT_EQ(run.startTrajectory(file), "");
  const auto stepAndRecord = [&](int count) {
    for (int k = 0; k < count; ++k) {
      ASSERT_EQ(run.step(), physik::StepOutcome::stepped);
      ASSERT_EQ(run.recordFrame(), "");
    }
  };
  ASSERT_NO_FATAL_FAILURE(stepAndRecord(5));
  ASSERT_TRUE(run.newShellRun({2, 0}));
  ASSERT_EQ(run.followHistory(), "");
  ASSERT_NO_FATAL_FAILURE(stepAndRecord(3));
  ASSERT_TRUE(run.undo());
  ASSERT_EQ(run.followHistory(), "");
  ASSERT_NO_FATAL_FAILURE(stepAndRecord(1));
  ASSERT_EQ(run.open(saved), "");
  ASSERT_EQ(run.followHistory(), "");
  ASSERT_NO_FATAL_FAILURE(stepAndRecord(2));
  run.reset();
  ASSERT_EQ(run.followHistory(), "");
  ASSERT_NO_FATAL_FAILURE(stepAndRecord(1));
  ASSERT_EQ(run.stopTrajectory(), "");

  std::vector<testsupport::FrameHead> expected = stepFrames(92, 0, 5);
  for (const auto &stretch :
       {stepFrames(122, 0, 3), stepFrames(92, 5, 6), stepFrames(92, 0, 1)})
    expected.insert(expected.end(), stretch.begin(), stretch.end());
  EXPECT_EQ(testsupport::trajectoryFrames(testsupport::contentsOf(file)),
            expected);
}

TEST_F(RunTest, RecordersThatCannotOpenTheirFileSaySo) {
  const std::string file = path("no-such-folder/out");
  EXPECT_NE(run.startTrajectory(file), "");
  EXPECT_FALSE(run.recordingTrajectory());
  EXPECT_EQ(run.startEnergies(file).message,
            file + ": cannot create it: No such file or directory");
  EXPECT_FALSE(run.recordingEnergies());
  // Not recording, nothing is written and nothing fails.
  EXPECT_EQ(run.recordFrame(), "");
  EXPECT_EQ(run.recordEnergies().message, "");
}

} // namespace
