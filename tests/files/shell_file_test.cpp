// A run of the largest shell, saved part-way, opens again and goes on bit
// for bit as the run that was saved.
#include "files/state_file.h"
#include "simulation/builder.h"
#include "simulation/shell_generator.h"
#include "simulation/time_step.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/start_up_state.h"
#include "tests/support/state_bits.h"
#include "view/start_view.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Steps shells with regular kicks and checks that a saved and reopened one cannot be told from the
// original, and that the size of a shell is in its file. The kick is chosen by the state's own
// stepCount, not by k, so a hundred calls of one step kick at the same steps as one call of a
// hundred. A reopened run therefore keeps the rhythm only if its count came back too.
void stepWithKicks(physik::SimulationState &sim, int steps) {
  for (int k = 1; k <= steps; ++k) {
    if (sim.stepCount % 40 == 0)
      physik::requestShake(sim);
    physik::stepSimulation(sim);
  }
}

TEST(ShellFile, SavedLargestShellContinuesBitForBit) {
  auto original = std::make_unique<physik::SimulationState>();
  // Set before the shell is built; the camera and flat frames below are taken from it as well.
  Vektor::initUnitFrame(original->unitFrame);
  physik::buildShell(*original, {5, 1});
  original->attractionMode = physik::AttractionMode::allPairs;
  original->paused = false;
  stepWithKicks(*original, 150);

  const std::string path = testsupport::scratchFolder() + "shell.json";
  files::ViewSettings view;
  view.cameraFrame = view::startUpCameraFrame(original->unitFrame);
  view.flatFrame = original->unitFrame;
  ASSERT_EQ(files::saveStateFile(path, *original, view), "");
  files::LoadedRun loaded = files::readStateFile(path);
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  ASSERT_EQ(loaded.sim->particleCount, 932);
  EXPECT_EQ(loaded.sim->shellSize, (physik::ShellSize{5, 1}));
  for (int k = 1; k <= 100; ++k) {
    stepWithKicks(*original, 1);
    stepWithKicks(*loaded.sim, 1);
    // Compared after each step and stopped at the first difference, so the message names the step
    // where the runs part.
    ASSERT_EQ(testsupport::stateBits(*loaded.sim),
              testsupport::stateBits(*original))
        << "step " << k;
  }
}

// The size is written only for a shell of the family: a start-up run's file
// is as it always was.
TEST(ShellFile, OnlyAShellRecordsItsSize) {
  auto shell = std::make_unique<physik::SimulationState>();
  Vektor::initUnitFrame(shell->unitFrame);
  physik::buildShell(*shell, {2, 1});
  const files::ViewSettings view = files::startUpViews(shell->unitFrame);
  const std::string text = files::stateFileText(*shell, view);
  // The line breaks in the pattern hold the entry to a line of its own, written without spaces
  // inside the braces.
  EXPECT_NE(text.find("\n\"shell\": {\"h\":2,\"k\":1},\n"), std::string::npos);
  const files::LoadedRun loaded = files::parseStateFile(text, "shell.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  EXPECT_EQ(loaded.sim->shellSize, (physik::ShellSize{2, 1}));
  // Writing the loaded run again shows that the size is kept as part of the state, not just read.
  EXPECT_EQ(files::stateFileText(*loaded.sim, loaded.view), text);

  // Written with the same view, so the missing entry can come only from the state.
  const auto startUp = testsupport::startUpState({.running = false});
  EXPECT_EQ(files::stateFileText(*startUp, view).find("\"shell\""),
            std::string::npos);
}

} // namespace
