// The parameter table: every name reads and writes its own field, the
// defaults are the standard laws, bad values are refused with a line that
// names the parameter and its range and change nothing; and a changed
// parameter does in a run what its name says.
#include "simulation/parameters.h"
#include "simulation/time_step.h"
#include "tests/timestep/step_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace {

using namespace steptest;
using physik::AttractionMode;
using physik::ForceLaws;
using physik::standardLaws;

TEST(ParameterTableTest, DefaultsAreTheStandardLawsAndValid) {
  EXPECT_FALSE(physik::validateLaws(standardLaws).has_value());
  EXPECT_FALSE(physik::differsFromDefaults(standardLaws));
  std::set<std::string_view> names;
  for (const physik::Parameter &p : physik::parameters()) {
    EXPECT_TRUE(names.insert(p.name).second) << p.name;
    EXPECT_TRUE(physik::inOwnRange(p, physik::defaultValue(p))) << p.name;
    EXPECT_EQ(physik::findParameter(p.name), &p);
    // Writing a default back leaves every bit of the laws as they were.
    ForceLaws laws = standardLaws;
    p.set(laws, physik::defaultValue(p));
    for (const physik::Parameter &q : physik::parameters())
      EXPECT_EQ(std::bit_cast<std::uint64_t>(q.get(laws)),
                std::bit_cast<std::uint64_t>(physik::defaultValue(q)))
          << p.name << " " << q.name;
  }
}

// The ends of each range are values of its field: given, they are kept.
TEST(ParameterTableTest, RangeEndsAreKeptExactly) {
  for (const physik::Parameter &p : physik::parameters())
    for (const double end : {p.minimum, p.maximum}) {
      ForceLaws laws = standardLaws;
      p.set(laws, end);
      EXPECT_EQ(p.get(laws), end) << p.name;
    }
}

// Each parameter reaches its own field and no other.
TEST(ParameterTableTest, EachNameChangesItsOwnFieldOnly) {
  for (const physik::Parameter &p : physik::parameters()) {
    ForceLaws laws = standardLaws;
    const double value = (physik::defaultValue(p) + p.maximum) / 2;
    p.set(laws, value);
    EXPECT_NEAR(p.get(laws), value, 1e-6 * value) << p.name;
    EXPECT_TRUE(physik::differsFromDefaults(laws)) << p.name;
    for (const physik::Parameter &other : physik::parameters()) {
      if (&other != &p) {
        EXPECT_EQ(other.get(laws), physik::defaultValue(other))
            << p.name << " changed " << other.name;
      }
    }
  }
}

struct BadValue {
  const char *name;
  double value;
  // Named first in the message, with its range.
  const char *faulted;
  const char *range;
};

void PrintTo(const BadValue &c, std::ostream *out) {
  *out << c.name << " = " << c.value;
}

class BadParameterTest : public testing::TestWithParam<BadValue> {};

TEST_P(BadParameterTest, IsRefusedNamingTheRangeAndChangesNothing) {
  const BadValue &c = GetParam();
  ForceLaws laws = standardLaws;
  const auto invalid = physik::setParameter(laws, c.name, c.value);
  ASSERT_TRUE(invalid.has_value());
  EXPECT_EQ(invalid->name, c.faulted);
  EXPECT_NE(invalid->message.find(c.faulted), std::string::npos)
      << invalid->message;
  EXPECT_NE(invalid->message.find(c.range), std::string::npos)
      << invalid->message;
  EXPECT_EQ(invalid->message.find('\n'), std::string::npos);
  EXPECT_EQ(laws, standardLaws);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, BadParameterTest,
    testing::Values(
        BadValue{"spring.stiffness", -0.1, "spring.stiffness", "[0, 2]"},
        BadValue{"spring.rest_length", nan, "spring.rest_length", "[0.5, 200]"},
        BadValue{"shell.mass", 0, "shell.mass", "[0.01, 10000]"},
        BadValue{"shell.velocity_kept", 1.5, "shell.velocity_kept", "[0, 1]"},
        BadValue{"shell.kick_strength", inf, "shell.kick_strength",
                 "[0.001, 100]"},
        BadValue{"space.period", 80, "space.period", "(100, 100000]"},
        BadValue{"repulsion.plateau", 10, "repulsion.plateau",
                 "[0, repulsion.onset = 10)"},
        BadValue{"repulsion.onset", 12, "repulsion.onset",
                 "(repulsion.plateau = 9, attraction.inner_cut = 10]"},
        BadValue{"attraction.inner_cut", 60, "attraction.inner_cut",
                 "[repulsion.onset = 10, attraction.range = 50)"},
        BadValue{"attraction.range", 120, "attraction.cap", "force: above"},
        BadValue{"no.such", 1, "no.such", "--list-parameters"}),
    [](const testing::TestParamInfo<BadValue> &value) {
      std::string name = value.param.name;
      std::replace(name.begin(), name.end(), '.', '_');
      return name + "_" + std::to_string(value.index);
    });

// Related parameters may be given in any order: the set is checked whole.
TEST(ApplyParametersTest, ChecksTheWholeSetAndChangesNothingOnAFault) {
  const auto value = [](const char *name, double v) {
    return physik::ParameterValue{physik::findParameter(name), v};
  };
  // The onset above today's inner cut-off, which then moves above it.
  const physik::ParameterValue fits[] = {value("repulsion.onset", 12),
                                         value("attraction.inner_cut", 14)};
  ForceLaws laws = standardLaws;
  ASSERT_FALSE(physik::applyParameters(laws, fits).has_value());
  EXPECT_EQ(laws.repulsion.onset, 12);
  EXPECT_EQ(laws.attraction.innerCut, 14);

  const physik::ParameterValue faults[] = {value("shell.mass", 3),
                                           value("repulsion.onset", 12)};
  laws = standardLaws;
  const auto invalid = physik::applyParameters(laws, faults);
  ASSERT_TRUE(invalid.has_value());
  EXPECT_EQ(invalid->name, "repulsion.onset");
  EXPECT_EQ(laws, standardLaws);
}

// A value's text reads back to the same double, without an exponent where
// a person would write none.
TEST(ValueTextTest, ReadsBackToTheSameBits) {
  const std::pair<double, const char *> cases[] = {
      {100000, "100000"}, {0.3, "0.3"},
      {45, "45"},         {-0.0, "-0"},
      {1e-5, "0.00001"},  {2.5e-7, "2.5e-07"},
      {1e30, "1e+30"},    {0.1 + 0.2, "0.30000000000000004"}};
  for (const auto &[value, text] : cases) {
    const std::string written = physik::valueText(value);
    EXPECT_EQ(written, text);
    double back = 1;
    std::from_chars(written.data(), written.data() + written.size(), back);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back),
              std::bit_cast<std::uint64_t>(value))
        << written;
  }
}

// A stored float's text is the one a person typed for it, and reads back
// to the same float: the listing's defaults and the bounds that other
// parameters set are written so.
TEST(ValueTextTest, AFloatReadsBackToTheSameFloatBits) {
  const std::pair<float, const char *> cases[] = {
      {0.00125f, "0.00125"}, {0.3f, "0.3"}, {500, "500"}, {-0.0f, "-0"}};
  for (const auto &[value, text] : cases) {
    const std::string written = physik::valueText(value);
    EXPECT_EQ(written, text);
    float back = 1;
    std::from_chars(written.data(), written.data() + written.size(), back);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back),
              std::bit_cast<std::uint32_t>(value))
        << written;
  }
  EXPECT_EQ(physik::findParameter("attraction.curvature")->text(standardLaws),
            "0.00125");
  EXPECT_EQ(physik::findParameter("spring.damping_time")->text(standardLaws),
            "0.3");

  const physik::ParameterValue onset{physik::findParameter("repulsion.onset"),
                                     0.3};
  ForceLaws laws = standardLaws;
  const auto invalid = physik::applyParameters(laws, {&onset, 1});
  ASSERT_TRUE(invalid.has_value());
  EXPECT_EQ(invalid->message, "repulsion.plateau = 9 is out of range: it must "
                              "lie in [0, repulsion.onset = 0.3)");
}

// The start-up assembly in `mode` with these laws, after `steps` steps.
std::unique_ptr<SimulationState> runWith(const ForceLaws &laws,
                                         AttractionMode mode, int steps,
                                         bool kick = true) {
  auto state = runningStartUp(mode);
  state->laws = laws;
  if (kick)
    physik::requestShake(*state);
  for (int k = 0; k < steps; ++k)
    EXPECT_EQ(physik::stepSimulation(*state), physik::StepOutcome::stepped);
  return state;
}

ForceLaws with(const char *name, double value, ForceLaws laws = standardLaws) {
  EXPECT_FALSE(physik::setParameter(laws, name, value).has_value()) << name;
  return laws;
}

// The deepest compression of any spring over the first steps after start-up.
double deepestCompression(const ForceLaws &laws) {
  auto state = runningStartUp(AttractionMode::none);
  state->laws = laws;
  double deepest = 0;
  for (int k = 0; k < 200; ++k) {
    physik::stepSimulation(*state);
    for (int i = 1; i <= state->particleCount; ++i)
      for (int j = i + 1; j <= state->particleCount; ++j)
        if (state->bonds[i][j]) {
          const double r = Vektor::vectorLength(physik::wrappedDelta(
              *state, state->particles[i], state->particles[j]));
          deepest = std::max(deepest, laws.spring.restLength - r);
        }
  }
  return deepest;
}

TEST(ParameterEffectTest, StifferCompressionGivesLessCompressionAtStartUp) {
  const double standard = deepestCompression(standardLaws);
  const double stiffer =
      deepestCompression(with("spring.compression_factor", 15));
  EXPECT_GT(standard, 0);
  EXPECT_LT(stiffer, 0.9 * standard) << standard;
}

// Two shell particles 460 apart in x: 40 apart across the wrap at the
// standard period, within the attraction's range; 460 apart at a period of
// 1000, where nothing acts.
TEST(ParameterEffectTest, ALargerPeriodKeepsFarParticlesApart) {
  for (const double period : {500.0, 1000.0}) {
    auto state = makeState();
    state->laws = with("space.period", period);
    addParticle(*state, {-230, 0, 0}, physik::shellKind);
    addParticle(*state, {230, 0, 0}, physik::shellKind);
    state->attractionMode = AttractionMode::allPairs;
    physik::stepSimulation(*state);
    if (period == 500) {
      // Pulled towards each other across the wrap: the left one to -x.
      EXPECT_LT(state->forces[1].x, 0);
      EXPECT_GT(state->forces[2].x, 0);
    } else {
      EXPECT_EQ(state->forces[1].x, 0);
      EXPECT_EQ(state->forces[2].x, 0);
    }
  }
}

// Without depth or curvature the attraction gives every pair a zero force,
// which changes the bits exactly as mode 0 leaves them.
TEST(ParameterEffectTest, NoAttractionInModeTwoRunsAsModeZero) {
  const ForceLaws flat =
      with("attraction.curvature", 0, with("attraction.depth", 0));
  const auto modeTwo = runWith(flat, AttractionMode::allPairs, 300);
  const auto modeZero = runWith(flat, AttractionMode::none, 300);
  for (int i = 1; i <= modeTwo->particleCount; ++i) {
    EXPECT_TRUE(sameBits(modeTwo->particles[i].position,
                         modeZero->particles[i].position))
        << i;
    EXPECT_TRUE(sameBits(modeTwo->particles[i].velocity,
                         modeZero->particles[i].velocity))
        << i;
  }
  const auto attracting = runWith(standardLaws, AttractionMode::allPairs, 300);
  EXPECT_FALSE(sameBits(attracting->particles[1].position,
                        modeZero->particles[1].position));
}

// The kick's strength scales every component of the kick exactly: the
// forces of a kicked step of particles far apart are the kick alone.
TEST(ParameterEffectTest, KickStrengthScalesTheKick) {
  const auto kicked = [](double strength) {
    auto state = makeState();
    state->laws = with("shell.kick_strength", strength);
    state->random->seed(7);
    addParticle(*state, {0, 0, 0}, physik::faceCentreKind);
    addParticle(*state, {100, 0, 0}, physik::faceCentreKind);
    physik::requestShake(*state);
    physik::stepSimulation(*state);
    return state;
  };
  const auto standard = kicked(1);
  const auto strong = kicked(4);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NE(standard->forces[i].x, 0);
    EXPECT_EQ(strong->forces[i].x, 4 * standard->forces[i].x);
    EXPECT_EQ(strong->forces[i].y, 4 * standard->forces[i].y);
    EXPECT_EQ(strong->forces[i].z, 4 * standard->forces[i].z);
  }
}

// A heavier particle takes up less velocity from the same force; a shell
// particle that keeps none of its velocity moves by the push alone.
TEST(ParameterEffectTest, MassAndVelocityKeptActOnTheUpdate) {
  const auto oneStep = [](const ForceLaws &laws) {
    auto state = makeState();
    state->laws = laws;
    addParticle(*state, {0, 0, 0}, physik::shellKind, {1, 0, 0});
    addParticle(*state, {0, 0, 9.5f}, physik::shellKind);
    physik::stepSimulation(*state);
    return state;
  };
  const auto standard = oneStep(standardLaws);
  const auto heavy = oneStep(with("shell.mass", 10));
  const auto keepsNone = oneStep(with("shell.velocity_kept", 0));
  EXPECT_LT(std::fabs(heavy->particles[2].velocity.z),
            std::fabs(standard->particles[2].velocity.z) / 3);
  EXPECT_EQ(standard->particles[1].velocity.x, 0.85f);
  EXPECT_EQ(keepsNone->particles[1].velocity.x, 0);
}

} // namespace
