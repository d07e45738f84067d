// The headless run is the core's own run: the same steps, kicks, seed and
// mode give the same state, bit for bit.
#include "files/state_file.h"
#include "run/headless_run.h"
#include "run/start.h"
#include "series/energy_csv.h"
#include "simulation/energy.h"
#include "simulation/time_step.h"
#include "tests/support/sample_runs.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using testsupport::contentsOf;

// The same run done by hand with the core alone.
using testsupport::stepWithKicks;

class HeadlessRun : public testing::Test {
protected:
  std::string path(const char *name) const {
    return testsupport::scratchFolder() + name;
  }
};

TEST_F(HeadlessRun, FromTheStartUpAssemblyEqualsTheCoresOwnRun) {
  run::HeadlessOptions options;
  options.start.seed = 9;
  options.start.mode = physik::AttractionMode::markedPairs;
  options.plan = {400, 50};
  options.saveFile = path("headless_startup.json");
  std::ostringstream err;
  ASSERT_EQ(run::runHeadless(options, nullptr, err), run::exitDone)
      << err.str();
  EXPECT_EQ(err.str(), "");

  const testsupport::SampleRun byHand =
      testsupport::startUpRun({.mode = physik::AttractionMode::markedPairs,
                               .steps = 400,
                               .kickEvery = 50,
                               .running = false,
                               .seed = 9});
  EXPECT_EQ(contentsOf(options.saveFile), testsupport::textOf(byHand));
  EXPECT_EQ(byHand.sim->stepCount, 400);
}

// The shell as the run builds it, framed, with its size in the file.
TEST_F(HeadlessRun, FromAShellSizeEqualsTheCoresOwnRunOfThatShell) {
  run::HeadlessOptions options;
  options.start.shell = physik::ShellSize{4, 1};
  options.start.seed = 5;
  options.start.mode = physik::AttractionMode::allPairs;
  options.plan = {200, 50};
  options.saveFile = path("headless_shell.json");
  std::ostringstream err;
  ASSERT_EQ(run::runHeadless(options, nullptr, err), run::exitDone)
      << err.str();

  testsupport::SampleRun byHand{run::shellState({4, 1}), {}};
  byHand.view = files::startUpViews(byHand.sim->unitFrame);
  byHand.view.cameraFrame = run::homeCameraFrame(*byHand.sim);
  byHand.sim->random->seed(5);
  byHand.sim->attractionMode = physik::AttractionMode::allPairs;
  stepWithKicks(*byHand.sim, 200, 50);
  const std::string saved = contentsOf(options.saveFile);
  EXPECT_EQ(saved, testsupport::textOf(byHand));
  EXPECT_NE(saved.find("\"shell\": {\"h\":4,\"k\":1}"), std::string::npos);
  EXPECT_EQ(byHand.sim->particleCount, 632);
}

// A size that does not fit is refused before anything is written.
TEST_F(HeadlessRun, AShellThatDoesNotFitIsBadInputAndWritesNothing) {
  run::HeadlessOptions options;
  options.start.shell = physik::ShellSize{3, 4};
  options.plan = {5, 0};
  options.saveFile = path("headless_no_shell.json");
  std::ostringstream err;
  EXPECT_EQ(run::runHeadless(options, nullptr, err), run::exitBadInput);
  EXPECT_EQ(err.str(), "springshell: The shell size 3,4 (T = 37) has 1112 "
                       "particles: at most 1000 fit.\n");
  EXPECT_FALSE(std::ifstream(options.saveFile).good());
}

TEST_F(HeadlessRun, FromAStateFileGoesOnFromIt) {
  testsupport::SampleRun saved = testsupport::busyRun(2);
  const std::string in = path("headless_in.json");
  ASSERT_EQ(files::saveStateFile(in, *saved.sim, saved.view), "");
  run::HeadlessOptions options;
  options.start.stateFile = in;
  options.plan = {300, 7};
  options.saveFile = path("headless_out.json");
  std::ostringstream err;
  ASSERT_EQ(run::runHeadless(options, nullptr, err), run::exitDone)
      << err.str();

  stepWithKicks(*saved.sim, 300, 7);
  EXPECT_EQ(contentsOf(options.saveFile), testsupport::textOf(saved));
}

TEST_F(HeadlessRun, TrajectoryHasTheStartAndEveryKthStep) {
  run::HeadlessOptions options;
  options.plan = {10, 0};
  options.trajectoryFile = path("headless.xyz");
  options.trajectoryEvery = 3;
  std::ostringstream err;
  ASSERT_EQ(run::runHeadless(options, nullptr, err), run::exitDone)
      << err.str();
  std::istringstream text(contentsOf(options.trajectoryFile));
  std::vector<std::string> steps;
  for (std::string line; std::getline(text, line);)
    if (const auto at = line.find(" step="); at != std::string::npos)
      steps.push_back(line.substr(at + 6, line.find(' ', at + 1) - at - 6));
  EXPECT_EQ(steps, (std::vector<std::string>{"0", "3", "6", "9"}));
}

TEST_F(HeadlessRun, EnergiesHaveTheStartAndEveryStepAsThePlotExportsThem) {
  run::HeadlessOptions options;
  options.start.mode = physik::AttractionMode::allPairs;
  options.plan = {20, 5};
  options.energiesFile = path("headless_energies.csv");
  std::ostringstream err;
  ASSERT_EQ(run::runHeadless(options, nullptr, err), run::exitDone)
      << err.str();

  // The same rows, written from the core's own run, step by step.
  const auto byHand =
      testsupport::startUpState({.mode = physik::AttractionMode::allPairs});
  physik::SimulationState &sim = *byHand;
  std::ostringstream expected;
  series::writeEnergyCsvHeader(expected);
  series::writeEnergyCsvRow(expected, 0, physik::computeEnergies(sim));
  for (int k = 1; k <= 20; ++k) {
    if (k % 5 == 0)
      physik::requestShake(sim);
    physik::stepSimulation(sim);
    series::writeEnergyCsvRow(expected, sim.stepCount,
                              physik::computeEnergies(sim));
  }
  EXPECT_EQ(contentsOf(options.energiesFile), expected.str());
}

TEST_F(HeadlessRun, EnergiesThatCannotBeWrittenEndTheRunWithExitCode4) {
  run::HeadlessOptions options;
  options.plan = {5, 0};
  options.energiesFile = path("no-such-folder/e.csv");
  std::ostringstream err;
  EXPECT_EQ(run::runHeadless(options, nullptr, err), run::exitWriteFailed);
  EXPECT_EQ(err.str(), "springshell: " + options.energiesFile +
                           ": cannot create it: No such file or directory\n");
}

// A particle that the first step takes near the float's limit: the second
// step stops the run (its distances no longer have a finite square), and the
// energies end with the row of the state after the first.
// Far out in the float's range the energies leave it before the positions
// do: the file ends with the last row of finite energies, and the run
// stops there as at a step that would not be finite.
TEST_F(HeadlessRun, EnergiesEndWithTheLastRowWithinTheRangeOfAFloat) {
  testsupport::SampleRun run = testsupport::startUpRun();
  run.sim->particles[1].position.z = 1e19f;
  run.sim->particles[1].velocity.z = 1.5e19f;
  const std::string in = path("headless_drift.json");
  ASSERT_EQ(files::saveStateFile(in, *run.sim, run.view), "");
  run::HeadlessOptions options;
  options.start.stateFile = in;
  options.plan = {50, 0};
  options.energiesFile = path("headless_drift_energies.csv");
  std::ostringstream err;
  ASSERT_EQ(run::runHeadless(options, nullptr, err), run::exitStoppedNonFinite);

  physik::SimulationState &sim = *run.sim;
  sim.paused = false;
  std::ostringstream expected;
  series::writeEnergyCsvHeader(expected);
  int rows = 0;
  for (physik::Energies e = physik::computeEnergies(sim); physik::allFinite(e);
       e = physik::computeEnergies(sim)) {
    series::writeEnergyCsvRow(expected, sim.stepCount, e);
    ++rows;
    ASSERT_EQ(physik::stepSimulation(sim), physik::StepOutcome::stepped);
  }
  ASSERT_EQ(rows, 2) << "the energies of the third state are beyond a float";
  EXPECT_EQ(contentsOf(options.energiesFile), expected.str());
  EXPECT_EQ(err.str(), "springshell: The run stopped: the energies at step 2 "
                       "are beyond the range of a float.\n");
}

// Position and velocity near the float's limit: the first step overflows.
TEST_F(HeadlessRun,
       StepThatWouldNotBeFiniteEndsTheRunAndSavesTheLastGoodState) {
  testsupport::SampleRun run = testsupport::startUpRun();
  run.sim->particles[3].position.x = 3e38f;
  run.sim->particles[3].velocity.x = 3e38f;
  const std::string in = path("headless_overflow.json");
  ASSERT_EQ(files::saveStateFile(in, *run.sim, run.view), "");
  run::HeadlessOptions options;
  options.start.stateFile = in;
  options.plan = {10, 0};
  options.saveFile = path("headless_overflow_out.json");
  std::ostringstream err;
  EXPECT_EQ(run::runHeadless(options, nullptr, err), run::exitStoppedNonFinite);
  // The window pauses; the headless run ends.
  EXPECT_EQ(err.str(), "springshell: The run stopped: the next step would "
                       "have given a particle a position or a velocity that "
                       "is not a finite number.\n");
  const files::LoadedRun out = files::readStateFile(options.saveFile);
  ASSERT_TRUE(out.ok()) << out.error;
  EXPECT_EQ(out.sim->stepCount, 0);
  EXPECT_TRUE(out.sim->paused);
}

} // namespace
