// Offsets across the wrap and the force between two particles, read back
// from the force buffer after one step.
#include "simulation/time_step.h"
#include "step_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace steptest;
using physik::faceCentreKind;
using physik::shellKind;

struct WrapCase {
  float from;
  float to;
  float expected;
};

class WrappedDeltaTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrappedDeltaTest, TakesOnePeriodOffXAndYButNeverZ) {
  const WrapCase c = GetParam();
  physik::Particle a, b;
  a.position = {c.from, c.from, c.from};
  b.position = {c.to, c.to, c.to};
  const Vector3 d = physik::wrappedDelta(a, b);
  EXPECT_EQ(d.x, c.expected);
  EXPECT_EQ(d.y, c.expected);
  EXPECT_EQ(d.z, c.to - c.from);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, WrappedDeltaTest,
    ::testing::Values(WrapCase{0, 300, -200}, WrapCase{0, 250, 250},
                      WrapCase{0, -250, -250}, WrapCase{0, -300, 200},
                      WrapCase{0, 800, 300}, WrapCase{0, -800, -300},
                      WrapCase{0, 500, 0}, WrapCase{0, 400, -100},
                      WrapCase{100, -200, 200}, WrapCase{-120, 120, 240}));

TEST(MinOfTest, GivesTheSmallerAndTheSecondWhenEqual) {
  EXPECT_EQ(physik::minOf(1, 2), 1);
  EXPECT_EQ(physik::minOf(2, 1), 1);
  EXPECT_EQ(physik::minOf(-3, 5), -3);
  // Equal values: the second one, told apart here by the sign of zero.
  EXPECT_TRUE(std::signbit(physik::minOf(0.0f, -0.0f)));
  EXPECT_FALSE(std::signbit(physik::minOf(-0.0f, 0.0f)));
}

struct PairCase {
  const char *name;
  std::int16_t kindA;
  std::int16_t kindB;
  std::int16_t bondValue; // bonds(i, j); only 1 means a spring
  bool markA;
  bool markB;
  std::int16_t mode;
  Vector3 offset; // b's position minus a's, before wrapping
  Vector3 velocityA;
  Vector3 velocityB;
  double expected; // positive pushes apart
};

std::ostream &operator<<(std::ostream &out, const PairCase &c) {
  return out << c.name;
}

class PairForceTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairForceTest, MagnitudeAlongTheOffsetEqualAndOpposite) {
  const PairCase c = GetParam();
  auto state = makeState();
  const Vector3 origin{10, -20, 5};
  const int a = addParticle(*state, origin, c.kindA, c.velocityA);
  const int b = addParticle(
      *state,
      {origin.x + c.offset.x, origin.y + c.offset.y, origin.z + c.offset.z},
      c.kindB, c.velocityB);
  state->bonds[a][b] = c.bondValue;
  state->bonds[b][a] = c.bondValue;
  state->particles[a].marked = c.markA ? physik::flagTrue : physik::flagFalse;
  state->particles[b].marked = c.markB ? physik::flagTrue : physik::flagFalse;
  state->attractionMode = c.mode;

  const Vector3 d =
      physik::wrappedDelta(state->particles[a], state->particles[b]);
  physik::stepSimulation(*state);

  const Vector3 &fa = state->forces[a];
  const Vector3 &fb = state->forces[b];
  const double r = Vektor::vectorLength(d);
  const double magnitude =
      (double(fb.x) * d.x + double(fb.y) * d.y + double(fb.z) * d.z) / r;
  EXPECT_NEAR(magnitude, c.expected,
              1e-6 * std::max(1.0, std::fabs(c.expected)));
  EXPECT_EQ(fa.x, -fb.x);
  EXPECT_EQ(fa.y, -fb.y);
  EXPECT_EQ(fa.z, -fb.z);
}

constexpr Vector3 rest{};
constexpr std::int16_t spring = 1;
constexpr std::int16_t none = 0;

// Parabola of the attraction well, as the step forms it.
double well(double r) { return (r - 30) * 0.00125 * (r - 30) - 0.5; }

INSTANTIATE_TEST_SUITE_P(
    Springs, PairForceTest,
    ::testing::Values(PairCase{"AtRestLength",
                               faceCentreKind,
                               faceCentreKind,
                               spring,
                               false,
                               false,
                               0,
                               {45, 0, 0},
                               rest,
                               rest,
                               0},
                      PairCase{"Stretched",
                               faceCentreKind,
                               faceCentreKind,
                               spring,
                               false,
                               false,
                               0,
                               {55, 0, 0},
                               rest,
                               rest,
                               -2},
                      PairCase{"Compressed",
                               faceCentreKind,
                               faceCentreKind,
                               spring,
                               false,
                               false,
                               0,
                               {35, 0, 0},
                               rest,
                               rest,
                               10},
                      PairCase{"StretchedAlongY",
                               shellKind,
                               faceCentreKind,
                               spring,
                               false,
                               false,
                               0,
                               {0, 55, 0},
                               rest,
                               rest,
                               -2},
                      PairCase{"CompressedAlongZ",
                               shellKind,
                               faceCentreKind,
                               spring,
                               false,
                               false,
                               0,
                               {0, 0, 35},
                               rest,
                               rest,
                               10},
                      PairCase{"Diagonal",
                               faceCentreKind,
                               faceCentreKind,
                               spring,
                               false,
                               false,
                               0,
                               {33, 44, 0},
                               rest,
                               rest,
                               -2},
                      PairCase{"StretchedAcrossTheWrapInX",
                               faceCentreKind,
                               faceCentreKind,
                               spring,
                               false,
                               false,
                               0,
                               {445, 0, 0},
                               rest,
                               rest,
                               -2},
                      PairCase{"CompressedAcrossTheWrapInY",
                               faceCentreKind,
                               faceCentreKind,
                               spring,
                               false,
                               false,
                               0,
                               {0, -465, 0},
                               rest,
                               rest,
                               10},
                      PairCase{"Separating",
                               faceCentreKind,
                               faceCentreKind,
                               spring,
                               false,
                               false,
                               0,
                               {45, 0, 0},
                               {-0.5f, 0, 0},
                               {0.5f, 0, 0},
                               -0.06},
                      PairCase{"Approaching",
                               faceCentreKind,
                               faceCentreKind,
                               spring,
                               false,
                               false,
                               0,
                               {45, 0, 0},
                               {0.5f, 0, 0},
                               {-0.5f, 0, 0},
                               0.06},
                      PairCase{"MovingAcrossTheAxis",
                               faceCentreKind,
                               faceCentreKind,
                               spring,
                               false,
                               false,
                               0,
                               {45, 0, 0},
                               {0, 2, -1},
                               {0, 3, 4},
                               0},
                      PairCase{"ShellPairAt8OnlyTheSpring",
                               shellKind,
                               shellKind,
                               spring,
                               false,
                               false,
                               2,
                               {8, 0, 0},
                               rest,
                               rest,
                               37},
                      PairCase{"MarkedShellPairAt30OnlyTheSpring",
                               shellKind,
                               shellKind,
                               spring,
                               true,
                               true,
                               2,
                               {30, 0, 0},
                               rest,
                               rest,
                               15}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    ShellPairs, PairForceTest,
    ::testing::Values(PairCase{"Mode2At30",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               2,
                               {30, 0, 0},
                               rest,
                               rest,
                               -0.5},
                      PairCase{"Mode2At40",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               2,
                               {0, 40, 0},
                               rest,
                               rest,
                               -0.375},
                      PairCase{"Mode2JustInsideRange",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               2,
                               {49.99f, 0, 0},
                               rest,
                               rest,
                               well(49.99)},
                      PairCase{"Mode2At50",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               2,
                               {50, 0, 0},
                               rest,
                               rest,
                               0},
                      PairCase{"Mode2At80",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               2,
                               {0, 0, 80},
                               rest,
                               rest,
                               0},
                      PairCase{"Mode2At10",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               2,
                               {10, 0, 0},
                               rest,
                               rest,
                               0},
                      PairCase{"Mode2JustInsideRepulsion",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               2,
                               {9.99f, 0, 0},
                               rest,
                               rest,
                               0.0075},
                      PairCase{"Mode2At9.5",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               2,
                               {9.5f, 0, 0},
                               rest,
                               rest,
                               0.375},
                      PairCase{"Mode2At5",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               2,
                               {0, 5, 0},
                               rest,
                               rest,
                               0.75},
                      PairCase{"Mode2At30AcrossTheWrap",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               2,
                               {-470, 0, 0},
                               rest,
                               rest,
                               -0.5},
                      PairCase{"Mode2VelocityPlaysNoPart",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               2,
                               {30, 0, 0},
                               {-1, 0, 0},
                               {1, 0, 0},
                               -0.5},
                      PairCase{"Mode0At30",
                               shellKind,
                               shellKind,
                               none,
                               true,
                               true,
                               0,
                               {30, 0, 0},
                               rest,
                               rest,
                               0},
                      PairCase{"Mode0At9.5",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               0,
                               {9.5f, 0, 0},
                               rest,
                               rest,
                               0.375},
                      PairCase{"Mode0At5",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               0,
                               {5, 0, 0},
                               rest,
                               rest,
                               0.75},
                      PairCase{"Mode1BothMarkedAt30",
                               shellKind,
                               shellKind,
                               none,
                               true,
                               true,
                               1,
                               {30, 0, 0},
                               rest,
                               rest,
                               -0.5},
                      PairCase{"Mode1FirstMarkedAt30",
                               shellKind,
                               shellKind,
                               none,
                               true,
                               false,
                               1,
                               {30, 0, 0},
                               rest,
                               rest,
                               0},
                      PairCase{"Mode1SecondMarkedAt30",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               true,
                               1,
                               {30, 0, 0},
                               rest,
                               rest,
                               0},
                      PairCase{"Mode1UnmarkedAt5",
                               shellKind,
                               shellKind,
                               none,
                               false,
                               false,
                               1,
                               {5, 0, 0},
                               rest,
                               rest,
                               0.75},
                      PairCase{"BondValueOtherThanOneIsNoSpring",
                               shellKind,
                               shellKind,
                               2,
                               false,
                               false,
                               2,
                               {30, 0, 0},
                               rest,
                               rest,
                               -0.5}),
    [](const auto &info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

INSTANTIATE_TEST_SUITE_P(
    OtherKinds, PairForceTest,
    ::testing::Values(PairCase{"ShellAndFaceCentreAt5",
                               shellKind,
                               faceCentreKind,
                               none,
                               true,
                               true,
                               2,
                               {5, 0, 0},
                               rest,
                               rest,
                               0},
                      PairCase{"FaceCentreAndShellAt30",
                               faceCentreKind,
                               shellKind,
                               none,
                               true,
                               true,
                               2,
                               {30, 0, 0},
                               rest,
                               rest,
                               0},
                      PairCase{"TwoFaceCentresAt5",
                               faceCentreKind,
                               faceCentreKind,
                               none,
                               false,
                               false,
                               2,
                               {5, 0, 0},
                               rest,
                               rest,
                               0},
                      PairCase{"UnknownKindAt5",
                               shellKind,
                               0,
                               none,
                               false,
                               false,
                               2,
                               {5, 0, 0},
                               rest,
                               rest,
                               0},
                      PairCase{"FaceCentresWithBondValueTwo",
                               faceCentreKind,
                               faceCentreKind,
                               2,
                               false,
                               false,
                               2,
                               {55, 0, 0},
                               rest,
                               rest,
                               0}),
    [](const auto &info) { return std::string(info.param.name); });

// Springs in general position, rounded by hand where the step stores: the
// offset, its squared length and root, 1/r, the two projected speeds (dot
// products summed y, x, z), the magnitude, and each force component.
struct RoundingCase {
  Vector3 pa, pb, va, vb;
};

class PairForceRoundingTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(PairForceRoundingTest, RoundsWhereTheValuesAreStored) {
  const auto [pa, pb, va, vb] = GetParam();
  auto state = makeState();
  addParticle(*state, pa, faceCentreKind, va);
  addParticle(*state, pb, faceCentreKind, vb);
  bond(*state, 1, 2);
  physik::stepSimulation(*state);

  auto f = [](double v) { return static_cast<float>(v); };
  const Vector3 d{f(double(pb.x) - pa.x), f(double(pb.y) - pa.y),
                  f(double(pb.z) - pa.z)};
  const float squared =
      f(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
  const float r = f(std::sqrt(double(squared)));
  const float s = f(1.0 / r);
  auto along = [&](const Vector3 &v) {
    return f((double(v.y) * d.y + double(v.x) * d.x + double(v.z) * d.z) * s);
  };
  const float pi = along(va);
  const float pj = along(vb);
  const double e = r > 45 ? -(double(r) - 45) : -5 * (double(r) - 45);
  const float magnitude = f((e - (double(pj) - pi) * 0.3) * 0.2);
  const Vector3 expected{f(0 + double(d.x) / r * magnitude),
                         f(0 + double(d.y) / r * magnitude),
                         f(0 + double(d.z) / r * magnitude)};
  EXPECT_TRUE(sameBits(state->forces[2], expected))
      << state->forces[2].x << " " << expected.x << " " << state->forces[2].y
      << " " << expected.y << " " << state->forces[2].z << " " << expected.z;
  EXPECT_TRUE(sameBits(state->forces[1],
                       Vector3{-expected.x, -expected.y, -expected.z}));
}

INSTANTIATE_TEST_SUITE_P(
    GeneralPosition, PairForceRoundingTest,
    ::testing::Values(RoundingCase{{1.1f, -2.3f, 0.7f},
                                   {37.9f, 21.4f, -13.3f},
                                   {0.31f, -0.17f, 0.05f},
                                   {-0.23f, 0.41f, 0.13f}},
                      // Here keeping 1/r in double, or rounding pj - pi on its
                      // own, would change the last bit.
                      RoundingCase{{-6.5f, 8.7f, 14.7f},
                                   {-34.6f, -8.2f, -9.1f},
                                   {0.023f, 0.146f, -1.242f},
                                   {1.572f, 1.86f, 1.758f}}));

// A spring whose force is the smallest subnormal float: its x and y parts
// round to zero, on particle 1 a negative zero. A far unbonded shell pair
// then adds a zero with the sign of its offset, which turns -0 + +0 into +0
// in x; in y its offset is +0 and the -0 stays.
TEST(SignedZeroTest, AFarPairAddsAZeroWithTheSignOfItsOffset) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  for (const bool farPartner : {false, true}) {
    auto state = makeState();
    addParticle(*state, {0, 0, 0}, shellKind);
    addParticle(*state, {5, 20, 40}, faceCentreKind,
                {-2 * tiny, -8 * tiny, -16 * tiny});
    bond(*state, 1, 2);
    if (farPartner)
      addParticle(*state, {-200, 0, 0}, shellKind);

    physik::stepSimulation(*state);

    const Vector3 &f = state->forces[1];
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(std::signbit(f.x), !farPartner) << farPartner;
    EXPECT_EQ(f.y, 0);
    EXPECT_TRUE(std::signbit(f.y)) << farPartner;
    EXPECT_EQ(f.z, -tiny) << farPartner;
  }
}

bool finite(const Vector3 &v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct CoincidentCase {
  const char *name;
  Vector3 offset; // second particle's position minus the first's
  std::int16_t kind;
  std::int16_t bondValue;
};

std::ostream &operator<<(std::ostream &out, const CoincidentCase &c) {
  return out << c.name;
}

class CoincidentPairTest : public ::testing::TestWithParam<CoincidentCase> {};

TEST_P(CoincidentPairTest, ExertsNoForceAndTheStepGoesOn) {
  const CoincidentCase c = GetParam();
  auto state = makeState();
  const Vector3 p{20, 30, 40};
  const int first = addParticle(*state, p, c.kind, {0, 0, 1});
  const int second = addParticle(
      *state, {p.x + c.offset.x, p.y + c.offset.y, p.z}, c.kind, {0, 1, 0});
  state->bonds[first][second] = c.bondValue;
  state->bonds[second][first] = c.bondValue;
  // A spring partner of the first only, stretched to 55.
  const int partner = addParticle(*state, {p.x + 55, p.y, p.z}, faceCentreKind);
  bond(*state, first, partner);
  state->attractionMode = 2;

  physik::stepSimulation(*state);

  for (int i = 1; i <= state->particleCount; ++i) {
    EXPECT_TRUE(finite(state->forces[i])) << i;
    EXPECT_TRUE(finite(state->particles[i].velocity)) << i;
    EXPECT_TRUE(finite(state->particles[i].position)) << i;
  }
  EXPECT_EQ(state->forces[second], (Vector3{0, 0, 0}));
  EXPECT_EQ(state->forces[first], (Vector3{2, 0, 0}));
  EXPECT_EQ(state->forces[partner], (Vector3{-2, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    AtDistanceZero, CoincidentPairTest,
    ::testing::Values(
        CoincidentCase{"SamePlaceBondedShells", {0, 0, 0}, shellKind, spring},
        CoincidentCase{"SamePlaceUnbondedShells", {0, 0, 0}, shellKind, none},
        CoincidentCase{
            "SamePlaceBondedFaceCentres", {0, 0, 0}, faceCentreKind, spring},
        CoincidentCase{"OnePeriodApartInX", {500, 0, 0}, shellKind, spring},
        CoincidentCase{
            "OnePeriodApartInXAndY", {500, -500, 0}, shellKind, none}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
