// Saving and opening a run gives back every bit: the same file when saved
// again, the same fields, and a continued run identical to the saved one.
#include "files/state_file.h"
#include "tests/support/parameter_sets.h"
#include "tests/support/sample_runs.h"
#include "tests/support/state_bits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::busyRun;
using testsupport::sameBits;
using testsupport::textOf;

// Writes sample runs to text, parses the text back and compares the two runs: as text, field by
// field, and step by step while both go on under the same kicks. The text of a file serves as the
// measure of equality in most of these tests, so the field by field test is there to catch what
// the writer itself might leave out. This helper returns a value and so cannot use ASSERT; a
// failed load is only recorded here, and callers assert ok() again before they touch loaded.sim.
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
  // The expected text is written afresh from the run, which reading must not have changed.
  EXPECT_EQ(files::stateFileText(*loaded.sim, loaded.view), textOf(run));
}

TEST_P(StateFileRoundTrip, EverySavedFieldReadsBackToTheSameBits) {
  const testsupport::SampleRun run = busyRun(GetParam());
  const files::LoadedRun loaded = reopen(run);
  ASSERT_TRUE(loaded.ok());
  const physik::SimulationState &a = *run.sim, &b = *loaded.sim;
  ASSERT_EQ(a.particleCount, b.particleCount);
  // Particles, forces and triangles are counted from 1, so the loops include the count itself.
  for (int i = 1; i <= a.particleCount; ++i) {
    SCOPED_TRACE(i);
    // Bits rather than ==, which would take -0.0 for 0.0 and a NaN for different from itself.
    EXPECT_TRUE(sameBits(a.particles[i].position, b.particles[i].position));
    EXPECT_TRUE(sameBits(a.particles[i].velocity, b.particles[i].velocity));
    EXPECT_TRUE(sameBits(a.forces[i], b.forces[i]));
    EXPECT_EQ(a.particles[i].kind, b.particles[i].kind);
    EXPECT_EQ(a.particles[i].marked, b.particles[i].marked);
    // Walks the full square, so the entries [i][j] and [j][i] are both checked.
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
  // The pointer must lead to the loaded state's own generator. One that still led to the saved
  // run's would have both runs draw from a single stream.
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
  // The state moves out of loaded, whose sim is empty from here on; the view is copied.
  testsupport::SampleRun continued{std::move(loaded.sim), loaded.view};
  for (int k = 1; k <= 150; ++k) {
    // Both runs get the same call: the last argument is 1 at k = 25, 50 and so on up to 150, and 0
    // between.
    for (testsupport::SampleRun *run : {&original, &continued})
      testsupport::stepWithKicks(*run->sim, 1, k % 25 == 0 ? 1 : 0);
    ASSERT_EQ(textOf(continued), textOf(original)) << "step " << k;
  }
  // Two runs that stood still would also agree at every step, so this shows that the original
  // really advanced.
  EXPECT_GT(original.sim->stepCount, 250);
}

INSTANTIATE_TEST_SUITE_P(AttractionModes, StateFileRoundTrip,
                         testing::Values(0, 1, 2));

// Pins and a pull: version 2, every bit back, and the continued run the
// same at every step, the pinned particles where they were.
class HeldRunFile : public testing::TestWithParam<int> {};

TEST_P(HeldRunFile, IsVersionTwoAndReadsBackToTheSameBits) {
  const testsupport::SampleRun run = testsupport::heldRun(GetParam());
  const std::string text = textOf(run);
  EXPECT_NE(text.find("\n\"version\": 2,\n"), std::string::npos);
  const files::LoadedRun loaded = reopen(run);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(testsupport::stateBits(*loaded.sim),
            testsupport::stateBits(*run.sim));
  // Checked by itself, since two states without a pull would have equal bits as well.
  EXPECT_TRUE(loaded.sim->pull.active);
  EXPECT_EQ(files::stateFileText(*loaded.sim, loaded.view), text);
}

TEST_P(HeldRunFile, ContinuedRunIsIdenticalToTheSavedOne) {
  testsupport::SampleRun original = testsupport::heldRun(GetParam());
  files::LoadedRun loaded = reopen(original);
  ASSERT_TRUE(loaded.ok());
  testsupport::SampleRun continued{std::move(loaded.sim), loaded.view};
  // A copy, taken before either run is stepped, to compare with at the end.
  const Vektor::Vector3 pinned = original.sim->particles[40].position;
  for (int k = 1; k <= 100; ++k) {
    for (testsupport::SampleRun *run : {&original, &continued})
      testsupport::stepWithKicks(*run->sim, 1, k % 25 == 0 ? 1 : 0);
    ASSERT_EQ(textOf(continued), textOf(original)) << "step " << k;
  }
  // Equal texts show only that the runs agree; both could have moved the particle alike.
  EXPECT_TRUE(sameBits(continued.sim->particles[40].position, pinned));
}

INSTANTIATE_TEST_SUITE_P(AttractionModes, HeldRunFile,
                         testing::Values(0, 1, 2));

TEST(StateFile, RunWithEveryParticleRemovedRoundTrips) {
  testsupport::SampleRun run = testsupport::startUpRun();
  // Takes the last particle each time; the loop ends because each removal lowers the count.
  while (run.sim->particleCount > 0)
    physik::removeParticle(*run.sim, run.sim->particleCount);
  const files::LoadedRun loaded = reopen(run);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.sim->particleCount, 0);
  EXPECT_EQ(loaded.sim->triangleCount, 0);
  // With no particles and no triangles the lists in the file are empty, and they have to read and
  // write as such.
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

// Every parameter, as bits.
std::vector<std::uint64_t> lawBits(const physik::ForceLaws &laws) {
  std::vector<std::uint64_t> bits;
  for (const physik::Parameter &p : physik::parameters())
    bits.push_back(std::bit_cast<std::uint64_t>(p.get(laws)));
  return bits;
}

class StateFileWithParameters
    : public testing::TestWithParam<testsupport::ParameterSet> {};

// A run under other laws is written in version 2 with every parameter, and
// opened it has the same laws to the bit and goes on as the saved run.
TEST_P(StateFileWithParameters, KeepsTheLawsToTheBitAndContinuesTheRun) {
  const physik::ForceLaws laws = testsupport::lawsOf(GetParam());
  testsupport::SampleRun original = busyRun(2, 150, laws);
  const std::string text = textOf(original);
  // A match at position 0 only: format and version have to be the first two entries, in this
  // order.
  EXPECT_EQ(
      text.rfind("{\n\"format\": \"springshell-state\",\n\"version\": 2,\n", 0),
      0u);
  for (const physik::Parameter &p : physik::parameters())
    EXPECT_NE(text.find("\n\"" + std::string(p.name) + "\": "),
              std::string::npos)
        << p.name;
  files::LoadedRun loaded = reopen(original);
  ASSERT_TRUE(loaded.ok());
  // Compared with the laws asked for, not with those of the original run, so a run that was built
  // without them fails too.
  EXPECT_EQ(lawBits(loaded.sim->laws), lawBits(laws));
  EXPECT_EQ(files::stateFileText(*loaded.sim, loaded.view), text);
  // The text was compared before this line, as the state is moved away here.
  testsupport::SampleRun continued{std::move(loaded.sim), loaded.view};
  for (int k = 1; k <= 100; ++k) {
    for (testsupport::SampleRun *run : {&original, &continued})
      testsupport::stepWithKicks(*run->sim, 1, k % 25 == 0 ? 1 : 0);
    ASSERT_EQ(textOf(continued), textOf(original)) << "step " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, StateFileWithParameters,
                         testing::ValuesIn(testsupport::parameterSets()),
                         [](const auto &test) {
                           return std::string(test.param.name);
                         });

// Laws set back to the defaults are written as version 1 again.
TEST(StateFile, RunOfTheDefaultLawsIsVersionOneText) {
  testsupport::SampleRun run = busyRun(1);
  const std::string standard = textOf(run);
  run.sim->laws.attraction.depth = 0.25;
  // Shows that the changed depth reaches the file; without this the equality after the reset could
  // hold for a writer that ignores the laws.
  EXPECT_NE(textOf(run), standard);
  run.sim->laws = physik::standardLaws;
  EXPECT_EQ(textOf(run), standard);
  EXPECT_EQ(standard.find("parameters"), std::string::npos);
}

// A version 2 file may name only some parameters: the rest are defaults.
// A negative zero keeps its sign.
TEST(StateFile, ParametersNotGivenAreTheDefaults) {
  testsupport::SampleRun run = testsupport::startUpRun();
  run.sim->laws.attraction.depth = -0.0;
  const std::string text = textOf(run);
  // The sign has to be in the text already, or the reader could not give it back.
  EXPECT_NE(text.find("\"attraction.depth\": -0.0,"), std::string::npos);
  files::LoadedRun loaded = reopen(run);
  ASSERT_TRUE(loaded.ok());
  // -0.0 == 0.0 is true, so only the sign bit tells them apart.
  EXPECT_TRUE(std::signbit(loaded.sim->laws.attraction.depth));

  const std::string from = "\"parameters\": {";
  const std::size_t start = text.find(from);
  // Had the section not been found, start would be npos and this search would fail as well, so the
  // one check on end covers both.
  const std::size_t end = text.find("},\n", start);
  ASSERT_NE(end, std::string::npos);
  // Keeps all before and after the section and swaps its contents: "parameters": {...}, becomes
  // "parameters": {"space.period": 612.5}, with the closing brace taken from the old text.
  const std::string some = text.substr(0, start) + from +
                           "\"space.period\": 612.5" + text.substr(end);
  loaded = files::parseStateFile(some, "some.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  physik::ForceLaws expected = physik::standardLaws;
  // 612.5 is exact in binary, so float and double hold the same value and the bits can be
  // compared. The depth was cut from the text and is expected at its default, not at the -0.0 set
  // above.
  expected.wrapPeriod = 612.5f;
  EXPECT_EQ(lawBits(loaded.sim->laws), lawBits(expected));
}

TEST(StateFile, StartsWithFormatAndVersion) {
  const std::string text = textOf(testsupport::startUpRun());
  // Nothing may come before the opening brace, and a run of the standard laws has to say version
  // 1.
  EXPECT_EQ(
      text.rfind("{\n\"format\": \"springshell-state\",\n\"version\": 1,\n", 0),
      0u);
}

} // namespace
