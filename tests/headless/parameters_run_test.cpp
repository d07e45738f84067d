// A run under other physical parameters, however it is driven: the headless
// run given them, the Run stepped with them and a saved run opened and
// continued agree bit for bit; and a changed parameter does in the headless
// run what its name says.
#include "files/state_file.h"
#include "run/headless_run.h"
#include "run/run.h"
#include "run/start.h"
#include "simulation/time_step.h"
#include "tests/support/parameter_sets.h"
#include "tests/support/sample_runs.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/state_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::contentsOf;

std::string path(const std::string &name) {
  return testsupport::scratchFolder() + name;
}

std::vector<physik::ParameterValue>
valuesOf(const testsupport::ParameterSet &set) {
  std::vector<physik::ParameterValue> values;
  for (const auto &[name, value] : set.values)
    values.push_back({physik::findParameter(name), value});
  return values;
}

// The headless run's saved text after `steps` steps with a kick every 25th.
std::string headlessText(const run::StartOptions &start, std::int64_t steps,
                         const std::string &file) {
  run::HeadlessOptions options;
  options.start = start;
  options.plan = {steps, 25};
  options.saveFile = path(file);
  std::ostringstream err;
  EXPECT_EQ(run::runHeadless(options, nullptr, err), run::exitDone)
      << err.str();
  return contentsOf(options.saveFile);
}

class ParameterSetRun
    : public testing::TestWithParam<testsupport::ParameterSet> {};

TEST_P(ParameterSetRun, HeadlessRunStepsAndReopenedRunAgreeBitForBit) {
  const testsupport::ParameterSet &set = GetParam();
  run::StartOptions start;
  start.seed = 3;
  start.mode = physik::AttractionMode::allPairs;
  start.parameters = valuesOf(set);
  const std::string name = std::string("parameters_") + set.name;
  const std::string headless = headlessText(start, 200, name + ".json");
  EXPECT_NE(headless.find("\"version\": 2,"), std::string::npos);

  // The core's own steps under the same laws.
  const testsupport::SampleRun byHand =
      testsupport::startUpRun({.mode = physik::AttractionMode::allPairs,
                               .laws = testsupport::lawsOf(set),
                               .steps = 200,
                               .kickEvery = 25,
                               .running = false,
                               .seed = 3});
  EXPECT_EQ(headless, testsupport::textOf(byHand));

  // The Run started with them and stepped as a tick steps it.
  physik::NoMessages messages;
  run::Run stepped(messages);
  ASSERT_EQ(stepped.start(start), "");
  for (int k = 1; k <= 200; ++k) {
    if (k % 25 == 0)
      stepped.kick();
    ASSERT_EQ(stepped.step(), physik::StepOutcome::stepped);
  }
  EXPECT_EQ(files::stateFileText(stepped.state(), stepped.views()), headless);

  // Saved half way and continued from its file, without the parameters
  // given again: the file holds them.
  headlessText(start, 100, name + "_half.json");
  run::StartOptions fromFile;
  fromFile.stateFile = path(name + "_half.json");
  EXPECT_EQ(headlessText(fromFile, 100, name + "_continued.json"), headless);
}

INSTANTIATE_TEST_SUITE_P(Sets, ParameterSetRun,
                         testing::ValuesIn(testsupport::parameterSets()),
                         [](const auto &test) {
                           return std::string(test.param.name);
                         });

// Parameters given with a state file are set over the file's own, and the
// whole set must fit: one that does not is a usage error, and nothing is
// written.
TEST(ParametersGiven, AreSetOverTheFilesOwnAndMustFitTogether) {
  testsupport::SampleRun run = testsupport::busyRun(1);
  run.sim->laws.attraction.innerCut = 14;
  const std::string in = path("parameters_given_in.json");
  ASSERT_EQ(files::saveStateFile(in, *run.sim, run.view), "");

  run::StartOptions start;
  start.stateFile = in;
  start.parameters = {{physik::findParameter("repulsion.onset"), 12}};
  const run::Start fits = run::readStart(start);
  ASSERT_EQ(fits.error, "");
  EXPECT_EQ(fits.laws.repulsion.onset, 12);
  EXPECT_EQ(fits.laws.attraction.innerCut, 14);
  EXPECT_EQ(fits.opened->laws, fits.laws);

  // Over the defaults the same onset lies above the inner cut-off.
  start.stateFile.clear();
  run::HeadlessOptions options;
  options.start = start;
  options.plan = {5, 0};
  options.saveFile = path("parameters_given_out.json");
  std::ostringstream err;
  EXPECT_EQ(run::runHeadless(options, nullptr, err), run::exitBadUsage);
  EXPECT_EQ(err.str(), "springshell: repulsion.onset = 12 is out of range: it "
                       "must lie in (repulsion.plateau = 9, "
                       "attraction.inner_cut = 10]\n");
  EXPECT_EQ(contentsOf(options.saveFile), "");
}

// The shortest spring over the first steps after start-up, from the
// headless run's saved states.
double deepestCompression(const run::StartOptions &start) {
  double deepest = 0;
  for (int steps = 1; steps <= 200; ++steps) {
    run::HeadlessOptions options;
    options.start = start;
    options.plan = {steps, 0};
    options.saveFile = path("parameters_compression.json");
    std::ostringstream err;
    EXPECT_EQ(run::runHeadless(options, nullptr, err), run::exitDone);
    const files::LoadedRun saved = files::readStateFile(options.saveFile);
    EXPECT_TRUE(saved.ok()) << saved.error;
    if (!saved.ok())
      return 0;
    const physik::SimulationState &s = *saved.sim;
    for (int i = 1; i <= s.particleCount; ++i)
      for (int j = i + 1; j <= s.particleCount; ++j)
        if (s.bonds[i][j])
          deepest =
              std::max(deepest, s.laws.spring.restLength -
                                    Vektor::vectorLength(physik::wrappedDelta(
                                        s, s.particles[i], s.particles[j])));
  }
  return deepest;
}

TEST(ParameterEffect, StifferCompressionSpringsAreLessCompressedAtStartUp) {
  const double standard = deepestCompression({});
  run::StartOptions stiffer;
  stiffer.parameters = {
      {physik::findParameter("spring.compression_factor"), 15}};
  EXPECT_GT(standard, 0);
  EXPECT_LT(deepestCompression(stiffer), 0.9 * standard) << standard;
}

// Two shell particles 460 apart in x, attracting: 40 apart across the wrap
// of the standard period, so they move; at a period of 1000 nothing acts
// between them and they stay where they are.
TEST(ParameterEffect, ALargerPeriodLetsParticlesLieFurtherApartUnwrapped) {
  testsupport::SampleRun pair = testsupport::startUpRun();
  physik::SimulationState &s = *pair.sim;
  while (s.particleCount > 2)
    physik::removeParticle(s, s.particleCount);
  for (int i = 1; i <= 2; ++i) {
    s.particles[i] = physik::Particle{};
    s.particles[i].kind = physik::shellKind;
    s.forces[i] = {};
    for (int j = 1; j <= 2; ++j)
      s.bonds[i][j] = false;
  }
  s.triangleCount = 0;
  s.particles[1].position = {-230, 0, 0};
  s.particles[2].position = {230, 0, 0};
  s.attractionMode = physik::AttractionMode::allPairs;
  const std::string in = path("parameters_pair.json");
  ASSERT_EQ(files::saveStateFile(in, s, pair.view), "");

  const auto movedAfter = [&](double period) {
    run::StartOptions start;
    start.stateFile = in;
    start.parameters = {{physik::findParameter("space.period"), period}};
    headlessText(start, 20, "parameters_pair_out.json");
    const files::LoadedRun out =
        files::readStateFile(path("parameters_pair_out.json"));
    EXPECT_TRUE(out.ok()) << out.error;
    return out.ok() ? double(out.sim->particles[1].position.x) + 230 : 0.0;
  };
  // Pulled towards the other across the wrap: to -x.
  EXPECT_LT(movedAfter(500), 0);
  EXPECT_EQ(movedAfter(1000), 0);
}

// Without depth or curvature the attraction of mode 2 has no force at all:
// the run is mode 0's, bit for bit.
TEST(ParameterEffect, NoAttractionDepthInModeTwoRunsAsModeZero) {
  const auto particlesAfter = [](physik::AttractionMode mode) {
    run::StartOptions start;
    start.mode = mode;
    start.parameters = {{physik::findParameter("attraction.depth"), 0},
                        {physik::findParameter("attraction.curvature"), 0}};
    headlessText(start, 300, "parameters_flat.json");
    const files::LoadedRun out =
        files::readStateFile(path("parameters_flat.json"));
    EXPECT_TRUE(out.ok()) << out.error;
    out.sim->attractionMode = physik::AttractionMode::none;
    return testsupport::stateBits(*out.sim);
  };
  EXPECT_EQ(particlesAfter(physik::AttractionMode::allPairs),
            particlesAfter(physik::AttractionMode::none));
}

} // namespace
