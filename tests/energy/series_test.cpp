// The series follows the simulated time it is fed, and its CSV form reads
// back to the same numbers.
#include "series/energy_csv.h"
#include "series/energy_series.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using series::EnergySeries;

// Kinetic and total get the same number and the other fields keep their defaults, which the CSV
// test below expects to print as 0.
physik::Energies energiesOf(float kinetic) {
  physik::Energies e;
  e.kinetic = kinetic;
  e.total = kinetic;
  return e;
}

// Oldest sample first, the order in which at() counts.
std::vector<std::int64_t> stepsIn(const EnergySeries &s) {
  std::vector<std::int64_t> steps;
  for (int i = 0; i < s.size(); ++i)
    steps.push_back(s.at(i).step);
  return steps;
}

// The steps are added in the order of fed; kept is what must remain afterwards, oldest first.
struct FeedCase {
  const char *name;
  std::vector<std::int64_t> fed;
  std::vector<std::int64_t> kept;
};

void PrintTo(const FeedCase &c, std::ostream *out) { *out << c.name; }

class SeriesFeedTest : public testing::TestWithParam<FeedCase> {};

TEST_P(SeriesFeedTest, KeepsTheSamplesOfTheTimeItFollows) {
  EnergySeries s;
  // The step number doubles as the kinetic energy, so a sample shows which call to add() wrote it.
  for (const std::int64_t step : GetParam().fed)
    s.add(step, energiesOf(float(step)));
  EXPECT_EQ(stepsIn(s), GetParam().kept);
  if (!s.empty()) {
    EXPECT_EQ(s.newest().energies.kinetic, float(GetParam().fed.back()));
  }
}

// A sample exactly 6000 steps behind the newest stays and one 6001 behind goes: after 6001, step 0
// is dropped while 100, 5901 behind, is kept. In the last case the jump to 100000 drops 1 and 2,
// and going back to 2 drops 100000, leaving only the new 2.
INSTANTIATE_TEST_SUITE_P(
    Feeds, SeriesFeedTest,
    testing::Values(
        FeedCase{"Running", {1, 2, 3}, {1, 2, 3}},
        FeedCase{"PausedReplacesTheNewest", {1, 2, 2, 2}, {1, 2}},
        FeedCase{"StepBackDropsWhatFollowed", {1, 2, 3, 4, 2}, {1, 2}},
        FeedCase{"ResetDropsEverything", {5, 6, 7, 0}, {0}},
        FeedCase{"SeveralStepsPerTickKeepTheGaps", {1, 4, 9}, {1, 4, 9}},
        FeedCase{"SixtySecondsAreKept", {0, 100, 6000}, {0, 100, 6000}},
        FeedCase{"OlderThanSixtySecondsFallsOut", {0, 100, 6001}, {100, 6001}},
        FeedCase{"AJumpFarAheadStartsAfresh", {1, 2, 3, 100000}, {100000}},
        FeedCase{"BackAfterAJump", {1, 2, 100000, 2}, {2}}),
    [](const testing::TestParamInfo<FeedCase> &feed) {
      return std::string(feed.param.name);
    });

TEST(SeriesRingTest, KeepsTheLastSixtySecondsStepByStep) {
  EnergySeries s;
  // More than three windows' worth of steps, so the oldest samples must give way many times over.
  const std::int64_t last = 3 * series::shownSteps + 17;
  for (std::int64_t step = 0; step <= last; ++step)
    s.add(step, energiesOf(float(step)));
  ASSERT_EQ(s.size(), EnergySeries::capacity);
  // Both ends of the window are kept, so consecutive steps fill shownSteps + 1 samples.
  EXPECT_EQ(s.at(0).step, last - series::shownSteps);
  EXPECT_EQ(s.newest().step, last);
  for (int i = 1; i < s.size(); ++i)
    ASSERT_EQ(s.at(i).step, s.at(i - 1).step + 1) << i;
}

std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A newline at the end of the text adds no empty line, so a header and two rows count as three.
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

TEST(EnergyCsvTest, HeaderThenOneRowPerSampleThatReadsBack) {
  EnergySeries s;
  physik::Energies e;
  e.kinetic = 0.1f;
  e.spring = 1e-7f;
  e.pair = -13.333333f;
  e.total = 123456.79f;
  e.attraction = -14.5f;
  e.repulsion = 1.1666666f;
  s.add(250, e);
  s.add(251, energiesOf(0));
  std::ostringstream out;
  ASSERT_TRUE(series::writeEnergyCsv(out, s));
  const auto lines = linesOf(out.str());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "time_s,step,kinetic,spring,pair,total,attraction,repulsion");
  EXPECT_EQ(lines[1], "2.5,250,0.1,1e-07,-13.333333,123456.79,-14.5,1.1666666");
  EXPECT_EQ(lines[2], "2.51,251,0,0,0,0,0,0");
  float back[6];
  // In "2.5,250,0.1,..." the commas stand at 3 and 7. Searching from 4 passes the first and finds
  // the one after the step, so reading starts at 0.1. This relies on the time being three
  // characters long.
  std::istringstream row(lines[1].substr(lines[1].find(',', 4) + 1));
  for (float &v : back) {
    std::string field;
    std::getline(row, field, ',');
    v = std::stof(field);
  }
  EXPECT_EQ(back[0], e.kinetic);
  EXPECT_EQ(back[1], e.spring);
  EXPECT_EQ(back[2], e.pair);
  EXPECT_EQ(back[3], e.total);
  EXPECT_EQ(back[4], e.attraction);
  EXPECT_EQ(back[5], e.repulsion);
}

TEST(EnergyCsvTest, AFailedStreamIsReported) {
  EnergySeries s;
  s.add(1, energiesOf(1));
  std::ostringstream out;
  // The stream has failed before the first write, so nothing can reach it.
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(series::writeEnergyCsv(out, s));
}

} // namespace
