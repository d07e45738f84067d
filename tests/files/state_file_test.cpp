// Saving and opening a run gives back every bit: the same file when saved
// again, the same fields, and a continued run identical to the saved one.
#include "files/state_file.h"
#include "tests/support/sample_runs.h"
#include "tests/support/state_bits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <sstream>

namespace {

using testsupport::busyRun;
using testsupport::sameBits;
using testsupport::textOf;

files::LoadedRun reopen(const testsupport::SampleRun &run) {
  files::LoadedRun loaded = files::parseStateFile(textOf(run), "run.json");
  EXPECT_TRUE(loaded.ok()) << loaded.error;
  return loaded;
}

class StateFileRoundTrip : public testing::TestWithParam<int> {};

TEST_P(StateFileRoundTrip, SavedAgainGivesTheSameFile) {
  const testsupport::SampleRun run = busyRun(GetParam());
  const files::LoadedRun loaded = reopen(run);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(files::stateFileText(*loaded.sim, loaded.view), textOf(run));
}

TEST_P(StateFileRoundTrip, EverySavedFieldReadsBackToTheSameBits) {
  const testsupport::SampleRun run = busyRun(GetParam());
  const files::LoadedRun loaded = reopen(run);
  ASSERT_TRUE(loaded.ok());
  const physik::SimulationState &a = *run.sim, &b = *loaded.sim;
  ASSERT_EQ(a.particleCount, b.particleCount);
  for (int i = 1; i <= a.particleCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(sameBits(a.particles[i].position, b.particles[i].position));
    EXPECT_TRUE(sameBits(a.particles[i].velocity, b.particles[i].velocity));
    EXPECT_TRUE(sameBits(a.forces[i], b.forces[i]));
    EXPECT_EQ(a.particles[i].kind, b.particles[i].kind);
    EXPECT_EQ(a.particles[i].marked, b.particles[i].marked);
    for (int j = 1; j <= a.particleCount; ++j)
      EXPECT_EQ(a.bonds[i][j], b.bonds[i][j]) << j;
  }
  ASSERT_EQ(a.triangleCount, b.triangleCount);
  for (int t = 1; t <= a.triangleCount; ++t) {
    EXPECT_EQ(a.triangles[t].a, b.triangles[t].a);
    EXPECT_EQ(a.triangles[t].b, b.triangles[t].b);
    EXPECT_EQ(a.triangles[t].c, b.triangles[t].c);
  }
  EXPECT_EQ(a.stepCount, b.stepCount);
  EXPECT_EQ(a.paused, b.paused);
  EXPECT_EQ(a.shakeRequested, b.shakeRequested);
  EXPECT_EQ(a.attractionMode, b.attractionMode);
  EXPECT_EQ(a.histogramBins, b.histogramBins);
  EXPECT_EQ(a.unitFrame, b.unitFrame);
  EXPECT_TRUE(a.ownRandomSource().engine() == b.ownRandomSource().engine());
  EXPECT_EQ(b.random, &b.ownRandomSource());
  EXPECT_TRUE(sameBits(run.view.cameraFrame, loaded.view.cameraFrame));
  EXPECT_TRUE(sameBits(run.view.flatFrame, loaded.view.flatFrame));
  EXPECT_TRUE(sameBits(run.view.fieldOfView, loaded.view.fieldOfView));
  EXPECT_TRUE(sameBits(run.view.nearPlane, loaded.view.nearPlane));
}

// Saved at step 150 of 300, opened and continued: every step of the rest
// is the same, kicks included (one every 25 steps).
TEST_P(StateFileRoundTrip, ContinuedRunIsIdenticalToTheSavedOne) {
  testsupport::SampleRun original = busyRun(GetParam(), 150);
  files::LoadedRun loaded = reopen(original);
  ASSERT_TRUE(loaded.ok());
  testsupport::SampleRun continued{std::move(loaded.sim), loaded.view};
  for (int k = 1; k <= 150; ++k) {
    for (testsupport::SampleRun *run : {&original, &continued})
      testsupport::stepWithKicks(*run->sim, 1, k % 25 == 0 ? 1 : 0);
    ASSERT_EQ(textOf(continued), textOf(original)) << "step " << k;
  }
  EXPECT_GT(original.sim->stepCount, 250);
}

INSTANTIATE_TEST_SUITE_P(AttractionModes, StateFileRoundTrip,
                         testing::Values(0, 1, 2));

TEST(StateFile, RunWithEveryParticleRemovedRoundTrips) {
  testsupport::SampleRun run = testsupport::startUpRun();
  while (run.sim->particleCount > 0)
    physik::removeParticle(*run.sim, run.sim->particleCount);
  const files::LoadedRun loaded = reopen(run);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.sim->particleCount, 0);
  EXPECT_EQ(loaded.sim->triangleCount, 0);
  EXPECT_EQ(files::stateFileText(*loaded.sim, loaded.view), textOf(run));
}

// The saved generator is the stream the run goes on drawing from.
TEST(StateFile, RandomSourceGoesOnWithTheSameNumbers) {
  testsupport::SampleRun run = busyRun(1);
  files::LoadedRun loaded = reopen(run);
  ASSERT_TRUE(loaded.ok());
  for (int k = 0; k < 2000; ++k)
    ASSERT_EQ(run.sim->random->nextUniform(),
              loaded.sim->random->nextUniform());
}

TEST(StateFile, StartsWithFormatAndVersion) {
  const std::string text = textOf(testsupport::startUpRun());
  EXPECT_EQ(
      text.rfind("{\n\"format\": \"springshell-state\",\n\"version\": 1,\n", 0),
      0u);
}

} // namespace
