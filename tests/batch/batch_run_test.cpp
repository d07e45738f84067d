// The headless run is the core's own run: the same steps, kicks, seed and
// mode give the same state, bit for bit.
#include "batch/batch_run.h"
#include "files/state_file.h"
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
void stepByHand(physik::SimulationState &sim, std::int64_t steps,
                std::int64_t kickEvery) {
  // stepSimulation changes nothing while the run is paused, so the flag is lifted for the loop and
  // put back at the end. The caller gets its run back with the flag it came with.
  const bool paused = sim.paused;
  sim.paused = false;
  for (std::int64_t k = 1; k <= steps; ++k) {
    // A kickEvery of 0 means no kicks, and testing it first also keeps the modulo from dividing by
    // zero. The request comes before the step because a kick acts at the next running step. With
    // 400 steps and a kick every 50, the steps 50, 100 and so on up to 400 are kicked, eight in
    // all.
    if (kickEvery > 0 && k % kickEvery == 0)
      physik::requestShake(sim);
    physik::stepSimulation(sim);
  }
  sim.paused = paused;
}

class HeadlessRun : public testing::Test {
protected:
  // The name is appended without a separator, so the folder's text has to end with its own slash.
  std::string path(const char *name) const {
    return testsupport::scratchFolder() + name;
  }
};

TEST_F(HeadlessRun, FromTheStartUpAssemblyEqualsTheCoresOwnRun) {
  batch::BatchOptions options;
  options.start.seed = 9;
  options.start.mode = physik::AttractionMode::markedPairs;
  options.plan = {400, 50};
  options.saveFile = path("headless_startup.json");
  std::ostringstream err;
  // An assertion that stops the test, since the saved file says nothing if the run did not finish.
  ASSERT_EQ(batch::runBatch(options, nullptr, err), batch::exitDone)
      << err.str();
  EXPECT_EQ(err.str(), "");

  batch::Run byHand = batch::startUpRun();
  // Seed and mode are set before the first step. The kicks draw from the random source, so seeding
  // it later would give other kicks and another end state.
  byHand.sim->random->seed(9);
  byHand.sim->attractionMode = physik::AttractionMode::markedPairs;
  stepByHand(*byHand.sim, 400, 50);
  // Whole texts are compared, so a difference in anything the state file holds fails the test, not
  // only one in the positions.
  EXPECT_EQ(contentsOf(options.saveFile), testsupport::textOf(byHand));
  EXPECT_EQ(byHand.sim->stepCount, 400);
}

TEST_F(HeadlessRun, FromAStateFileGoesOnFromIt) {
  batch::Run saved = testsupport::busyRun(2);
  const std::string in = path("headless_in.json");
  // The file is written before `saved` is stepped by hand, so both runs start from the same point.
  // Equal results therefore also need saving and loading to lose nothing the steps depend on.
  ASSERT_EQ(files::saveStateFile(in, *saved.sim, saved.view), "");
  batch::BatchOptions options;
  options.start.stateFile = in;
  options.plan = {300, 7};
  options.saveFile = path("headless_out.json");
  std::ostringstream err;
  ASSERT_EQ(batch::runBatch(options, nullptr, err), batch::exitDone)
      << err.str();

  // The last kick comes at step 294, as 300 is not a multiple of 7, so both runs end with six
  // steps without a kick.
  stepByHand(*saved.sim, 300, 7);
  EXPECT_EQ(contentsOf(options.saveFile), testsupport::textOf(saved));
}

TEST_F(HeadlessRun, TrajectoryHasTheStartAndEveryKthStep) {
  batch::BatchOptions options;
  options.plan = {10, 0};
  options.trajectoryFile = path("headless.xyz");
  options.trajectoryEvery = 3;
  std::ostringstream err;
  ASSERT_EQ(batch::runBatch(options, nullptr, err), batch::exitDone)
      << err.str();
  std::istringstream text(contentsOf(options.trajectoryFile));
  std::vector<std::string> steps;
  // Lines without " step=" are passed over. The mark is six characters long, so the number starts
  // at `at + 6` and runs to the next space: " step=3 " gives "3". With no space after it, the
  // length becomes huge and substr cuts it at the line's end.
  for (std::string line; std::getline(text, line);)
    if (const auto at = line.find(" step="); at != std::string::npos)
      steps.push_back(line.substr(at + 6, line.find(' ', at + 1) - at - 6));
  // Step 10 is not a multiple of 3, so the last state gets no frame of its own.
  EXPECT_EQ(steps, (std::vector<std::string>{"0", "3", "6", "9"}));
}

TEST_F(HeadlessRun, EnergiesHaveTheStartAndEveryStepAsThePlotExportsThem) {
  batch::BatchOptions options;
  options.start.mode = physik::AttractionMode::allPairs;
  options.plan = {20, 5};
  options.energiesFile = path("headless_energies.csv");
  std::ostringstream err;
  ASSERT_EQ(batch::runBatch(options, nullptr, err), batch::exitDone)
      << err.str();

  // The same rows, written from the core's own run, step by step.
  batch::Run byHand = batch::startUpRun();
  physik::SimulationState &sim = *byHand.sim;
  sim.attractionMode = physik::AttractionMode::allPairs;
  // The loop is written out instead of calling stepByHand because a row is needed after each step.
  // The flag is not put back, as only the energies are compared.
  sim.paused = false;
  std::ostringstream expected;
  series::writeEnergyCsvHeader(expected);
  // The row for step 0 is taken before any step, so 20 steps give 21 rows under the header.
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
  batch::BatchOptions options;
  options.plan = {5, 0};
  options.energiesFile = path("no-such-folder/e.csv");
  std::ostringstream err;
  EXPECT_EQ(batch::runBatch(options, nullptr, err), batch::exitWriteFailed);
  // The whole of the error text is compared, so a second message would fail the test too.
  EXPECT_EQ(err.str(), "springshell: " + options.energiesFile +
                           ": the energies could not be written\n");
}

// Position and velocity near the float's limit: the first step overflows.
TEST_F(HeadlessRun,
       StepThatWouldNotBeFiniteEndsTheRunAndSavesTheLastGoodState) {
  batch::Run run = batch::startUpRun();
  // 3e38 lies below the largest float, about 3.4e38, so the start state is still finite and can go
  // through the file. Only the step leaves the range.
  run.sim->particles[3].position.x = 3e38f;
  run.sim->particles[3].velocity.x = 3e38f;
  const std::string in = path("headless_overflow.json");
  ASSERT_EQ(files::saveStateFile(in, *run.sim, run.view), "");
  batch::BatchOptions options;
  options.start.stateFile = in;
  options.plan = {10, 0};
  options.saveFile = path("headless_overflow_out.json");
  std::ostringstream err;
  EXPECT_EQ(batch::runBatch(options, nullptr, err),
            batch::exitStoppedNonFinite);
  EXPECT_EQ(err.str(),
            "springshell: " + std::string(physik::nonFiniteStopMessage) + "\n");
  const files::LoadedRun out = files::readStateFile(options.saveFile);
  ASSERT_TRUE(out.ok()) << out.error;
  // The step that fails is not counted, and the other nine of the plan are not tried. The save
  // file is written all the same, although the exit code reports the stop.
  EXPECT_EQ(out.sim->stepCount, 0);
  // stepSimulation pauses the run on this outcome, and the saved state keeps that.
  EXPECT_TRUE(out.sim->paused);
}

} // namespace
