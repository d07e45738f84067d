// Scripted pulls and pins in the headless run: a force–displacement curve
// of the shell held on its far side, the same bits as the Run driven tick by
// tick as the window drives it, and particle numbers the run does not have
// refused before anything is written.
#include "files/state_file.h"
#include "run/headless_run.h"
#include "run/pull_log.h"
#include "run/pull_script.h"
#include "run/run.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::contentsOf;
using Vektor::Vector3;

std::string path(const char *name) {
  return testsupport::scratchFolder() + name;
}

// The start-up assembly come to rest, shared by the tests.
const std::string &relaxedFile() {
  // The lambda runs once per process, on the first call, so the 1500 steps are paid for a single
  // time and later callers get the same path. The tests have to treat the file as read-only, since
  // the next one starts from it. A failed run is reported, but the path is returned all the same.
  static const std::string file = [] {
    run::HeadlessOptions options;
    options.plan.steps = 1500;
    options.quiet = true;
    options.saveFile = path("pull_relaxed.json");
    std::ostringstream err;
    EXPECT_EQ(run::runHeadless(options, nullptr, err), run::exitDone)
        << err.str();
    return options.saveFile;
  }();
  return file;
}

// Particle numbers count from 1, as the loops to particleCount below do, so this number indexes
// sim.particles directly.
constexpr std::int32_t pulled = 7;

// Particle 7 pulled 30 units straight out from the shell's centre over 600
// steps, held by the three particles farthest from it; 200 steps after.
struct Script {
  // Pins and pull are handed on as they are. The pull's step numbers count from the start of the
  // scripted run, not from the step count stored in the state file: its step 1 is the step after
  // 1500.
  std::vector<std::int32_t> pins;
  run::ScriptedPull pull;
  std::int64_t steps = 800;
};

Script outwardScript() {
  const files::LoadedRun relaxed = files::readStateFile(relaxedFile());
  // EXPECT, because gtest's ASSERT macros return without a value and so cannot be used in a
  // function that returns a Script.
  EXPECT_TRUE(relaxed.ok()) << relaxed.error;
  const physik::SimulationState &sim = *relaxed.sim;
  const Vector3 at = sim.particles[pulled].position;
  double centre[3] = {0, 0, 0};
  for (int i = 1; i <= sim.particleCount; ++i) {
    centre[0] += sim.particles[i].position.x;
    centre[1] += sim.particles[i].position.y;
    centre[2] += sim.particles[i].position.z;
  }
  for (double &c : centre)
    c /= sim.particleCount;
  // Doubles keep the sum over the particles and the direction from it free of float rounding that
  // would build up; the target goes back to float at the end.
  const double out[3] = {at.x - centre[0], at.y - centre[1], at.z - centre[2]};
  const double radius =
      std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
  // Moves one coordinate along the unit vector out / radius. With out = (3, 0, 4) the radius is 5,
  // and the shift is (18, 0, 24), which is 30 units long.
  const auto target = [&](int k, float from) {
    return static_cast<float>(from + out[k] / radius * 30);
  };
  // Holds particle numbers, not array offsets: iota fills it with 1 to particleCount, so its
  // entries can serve as pins unchanged.
  std::vector<std::int32_t> byDistance(std::size_t(sim.particleCount));
  std::iota(byDistance.begin(), byDistance.end(), 1);
  const auto distance = [&](std::int32_t i) {
    const Vector3 p = sim.particles[i].position;
    return std::hypot(double(p.x) - at.x, double(p.y) - at.y,
                      double(p.z) - at.z);
  };
  // Farthest first. The pulled particle is at distance 0 from itself and sorts to the end, so it
  // is not among the three pins.
  std::sort(byDistance.begin(), byDistance.end(),
            [&](std::int32_t a, std::int32_t b) {
              return distance(a) > distance(b);
            });
  Script script;
  script.pins.assign(byDistance.begin(), byDistance.begin() + 3);
  // In order: the particle, where its anchor ends, and the first and last step of the pull.
  script.pull = {
      pulled, {target(0, at.x), target(1, at.y), target(2, at.z)}, 1, 600};
  return script;
}

// The save and log names differ from test to test because all of them write to one scratch folder;
// a shared name would let one test read what another left.
run::HeadlessOptions headlessOf(const Script &script, const char *saveName,
                                const char *logName) {
  run::HeadlessOptions options;
  options.start.stateFile = relaxedFile();
  options.plan.steps = script.steps;
  options.quiet = true;
  options.pins = script.pins;
  options.pulls = {script.pull};
  options.saveFile = path(saveName);
  options.pullLogFile = path(logName);
  return options;
}

// Three of the ten columns: cells 0, 5 and 9, the force and displacement being the magnitudes
// after their x, y and z parts.
struct Row {
  std::int64_t step;
  double force;
  double displacement;
};

// Turns "1500,7,0,0,0,0,0,0,0,0" into {1500, 0, 0}. A line without ten cells fails the test and is
// left out, which shifts the rows after it, so callers check the row count before they index by
// step.
std::vector<Row> rowsOf(const std::string &csv) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "step,particle,force_x,force_y,force_z,force,"
                  "displacement_x,displacement_y,displacement_z,displacement");
  std::vector<Row> rows;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    // An empty cell at the very end of a line yields no string, so such a line comes out with nine
    // cells and is caught by the count below.
    for (std::string cell; std::getline(fields, cell, ',');)
      cells.push_back(cell);
    EXPECT_EQ(cells.size(), 10u) << line;
    // EXPECT does not stop the function, so this second check keeps cells[5] and cells[9] within
    // bounds.
    if (cells.size() == 10)
      rows.push_back(
          {std::stoll(cells[0]), std::stod(cells[5]), std::stod(cells[9])});
  }
  return rows;
}

TEST(ScriptedPull, ForceGrowsWithDisplacementWhileTheFarSideIsHeld) {
  const Script script = outwardScript();
  const run::HeadlessOptions options =
      headlessOf(script, "pull_curve.json", "pull_curve.csv");
  std::ostringstream err;
  ASSERT_EQ(run::runHeadless(options, nullptr, err), run::exitDone)
      << err.str();
  const std::vector<Row> rows = rowsOf(contentsOf(options.pullLogFile));
  // The state as the pull took hold, then one row after each of its steps.
  ASSERT_EQ(rows.size(), 601u);
  EXPECT_EQ(rows.front().step, 1500);
  EXPECT_EQ(rows.front().force, 0);
  EXPECT_EQ(rows.front().displacement, 0);
  // 1500 + 600: the run goes on for 200 steps more, but the log ends with the pull.
  EXPECT_EQ(rows.back().step, 2100);
  // At small displacements (below 5 units), sampled every 20 steps, the
  // force grows with the displacement, as a stiffness between a tenth and
  // ten times the pull's own.
  int sampled = 0;
  // With one row per step, rows[k] is the state k steps into the pull, and k stops at 600 at the
  // latest.
  for (std::size_t k = 20; k < rows.size() && rows[k].displacement < 5;
       k += 20, ++sampled) {
    const Row &before = rows[k - 20], &now = rows[k];
    EXPECT_GT(now.displacement, before.displacement) << "step " << now.step;
    EXPECT_GT(now.force, before.force) << "step " << now.step;
    const double stiffness = now.force / now.displacement;
    EXPECT_GT(stiffness, 0.1 * physik::standardLaws.pullStiffness);
    EXPECT_LT(stiffness, 10 * physik::standardLaws.pullStiffness);
  }
  // Guards against a loop that checked next to nothing: five samples mean that the displacement
  // was still below 5 at step 100 of the pull.
  EXPECT_GE(sampled, 5);

  // The pinned particles are where they were, bit for bit.
  const files::LoadedRun before = files::readStateFile(relaxedFile());
  const files::LoadedRun after = files::readStateFile(options.saveFile);
  ASSERT_TRUE(before.ok() && after.ok());
  for (const std::int32_t pin : script.pins) {
    EXPECT_TRUE(after.sim->particles[pin].pinned);
    EXPECT_EQ(after.sim->particles[pin].position,
              before.sim->particles[pin].position);
  }
  // The pull ended at step 600 of 800, so the state saved at the end must hold none.
  EXPECT_FALSE(after.sim->pull.active);
}

// The window's ticks: the pins as actions, then at each tick the drag's
// begin, its move, the step and its end, as the mouse gives them.
TEST(ScriptedPull, TheRunDrivenTickByTickGivesTheHeadlessRunsBits) {
  const Script script = outwardScript();
  const run::HeadlessOptions options =
      headlessOf(script, "pull_headless.json", "pull_headless.csv");
  std::ostringstream err;
  ASSERT_EQ(run::runHeadless(options, nullptr, err), run::exitDone)
      << err.str();

  physik::NoMessages messages;
  run::Run run(messages);
  // An empty string means success here; otherwise the text says what failed, and the assertion
  // prints it.
  ASSERT_EQ(run.open(relaxedFile()), "");
  run::PullLog log;
  const std::string logFile = path("pull_ticks.csv");
  ASSERT_EQ(log.open(logFile), "");
  // A toggle, not a set: this pins the three only if they were free in the file just opened.
  for (const std::int32_t pin : script.pins)
    ASSERT_TRUE(run.togglePin(pin));
  const run::ScriptedPull &pull = script.pull;
  for (std::int64_t k = 1; k <= script.steps; ++k) {
    // The row written before the first step is the one at step 1500 with no force and no
    // displacement. Written after the step, it would be missing and the logs would differ.
    if (k == pull.from) {
      ASSERT_TRUE(run.beginPull(pull.particle,
                                run.state().particles[pull.particle].position));
      ASSERT_EQ(log.writeRow(run.state()).message, "");
    }
    // The anchor is worked out from pull.start, which beginPull sets, so the begin has to come
    // first. At k == from both happen before the same step.
    if (k >= pull.from && k <= pull.to)
      run.movePull(run::scriptedAnchor(pull, run.state().pull.start, k));
    ASSERT_EQ(run.step(), physik::StepOutcome::stepped);
    // Called on all 800 steps, yet the file must equal the headless one, which stops at the pull's
    // end: a state without a pull has to add no row.
    ASSERT_EQ(log.writeRow(run.state()).message, "");
    // Let go after the row is written, so that step 600 is still logged.
    if (k == pull.to)
      run.endPull();
  }
  // Closed before the comparison, so that the rows are in the file when it is read back.
  ASSERT_EQ(log.close(), "");
  const std::string saved = path("pull_ticks.json");
  ASSERT_EQ(run.save(saved), "");
  // Compares whole files, so a difference in the last digit of one coordinate fails the test.
  EXPECT_EQ(contentsOf(saved), contentsOf(options.saveFile));
  EXPECT_EQ(contentsOf(logFile), contentsOf(options.pullLogFile));
}

// A pull still holding at the last step is saved with the run.
TEST(ScriptedPull, APullHoldingAtTheEndIsSaved) {
  Script script = outwardScript();
  // Half of the pull's 600 steps, so the run ends while the anchor is still on its way.
  script.steps = 300;
  const run::HeadlessOptions options =
      headlessOf(script, "pull_held.json", "pull_held.csv");
  std::ostringstream err;
  ASSERT_EQ(run::runHeadless(options, nullptr, err), run::exitDone)
      << err.str();
  const files::LoadedRun saved = files::readStateFile(options.saveFile);
  ASSERT_TRUE(saved.ok()) << saved.error;
  EXPECT_TRUE(saved.sim->pull.active);
  EXPECT_EQ(saved.sim->pull.particle, pulled);
  // Exact equality: the anchor must be that of the last step, 300, and must come through the file
  // without losing a bit.
  EXPECT_EQ(saved.sim->pull.anchor,
            run::scriptedAnchor(script.pull, saved.sim->pull.start, 300));
}

struct MissingParticle {
  const char *name;
  std::vector<std::int32_t> pins;
  std::int32_t pulledParticle;
  const char *expected;
};

// gtest finds this by argument-dependent lookup and prints the case's name in failures instead of
// the raw bytes of the struct.
void PrintTo(const MissingParticle &c, std::ostream *out) { *out << c.name; }

class ScriptedPullOfNoParticle
    : public testing::TestWithParam<MissingParticle> {};

TEST_P(ScriptedPullOfNoParticle, IsBadUsageAndWritesNothing) {
  // No state file is given, so this is the start-up assembly with its 92 particles, the count the
  // message quotes.
  run::HeadlessOptions options;
  options.plan.steps = 10;
  options.pins = GetParam().pins;
  options.pulls = {{GetParam().pulledParticle, {0, 0, 0}, 1, 5}};
  options.saveFile = path("pull_none.json");
  options.pullLogFile = path("pull_none.csv");
  // Both cases use the same two names, and a file left from an earlier run would make the checks
  // at the end fail wrongly. Removing a file that does not exist is no error.
  std::filesystem::remove(options.saveFile);
  std::filesystem::remove(options.pullLogFile);
  std::ostringstream err;
  EXPECT_EQ(run::runHeadless(options, nullptr, err), run::exitBadUsage);
  EXPECT_EQ(err.str(), std::string("springshell: ") + GetParam().expected +
                           "; the run has 92\n");
  EXPECT_FALSE(std::filesystem::exists(options.saveFile));
  EXPECT_FALSE(std::filesystem::exists(options.pullLogFile));
}

// Each case has one bad number among valid ones: 93 is just past the last particle, while 3 and 5
// exist. The lambda turns the names into test names, so they must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedPullOfNoParticle,
    testing::Values(
        MissingParticle{
            "PinPastTheLast", {3, 93}, 5, "--pin: there is no particle 93"},
        MissingParticle{
            "PullPastTheLast", {3}, 100, "--pull: there is no particle 100"}),
    [](const auto &test) { return std::string(test.param.name); });

} // namespace
