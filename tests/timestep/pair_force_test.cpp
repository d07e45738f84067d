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
using physik::AttractionMode;
using physik::faceCentreKind;
using physik::shellKind;

// One coordinate pair for an offset test. The test puts `from` and `to` into x, y and z alike, so
// a single row checks both wrapped axes and the unwrapped one; `expected` holds for x and y only.
struct WrapCase {
  float from;
  float to;
  float expected;
};

// GoogleTest finds this overload through the argument's namespace and names the failing offset
// with it, instead of dumping the bytes of the struct.
void PrintTo(const WrapCase &c, std::ostream *out) {
  *out << c.from << " to " << c.to;
}

class WrappedDeltaTest : public ::testing::TestWithParam<WrapCase> {};

// Every value in the rows is a whole number that a float holds exactly, so the offsets can be
// compared with EXPECT_EQ rather than with a tolerance.
TEST_P(WrappedDeltaTest, TakesOnePeriodOffXAndYButNeverZ) {
  const WrapCase c = GetParam();
  physik::Particle a, b;
  a.position = {c.from, c.from, c.from};
  b.position = {c.to, c.to, c.to};
  const Vector3 d = physik::wrappedDelta(*steptest::makeState(), a, b);
  EXPECT_EQ(d.x, c.expected);
  EXPECT_EQ(d.y, c.expected);
  // z must stay the plain difference even where x and y wrap: from 0 to 300 gives -200 in x and y
  // but 300 in z.
  EXPECT_EQ(d.z, c.to - c.from);
}

// The rows fix a period of 500 and its limits. An offset of exactly 250 or -250 stays, while 300
// becomes 300 - 500 = -200. At most one period is taken off, so 800 gives 300 and not -200. The
// last two rows start away from 0 to show that the difference counts and not the position: -200 -
// 100 = -300 wraps to 200, and 120 - (-120) = 240 stays.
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
  // The mirror case of the line before. Both are needed, since a function that prefers the
  // negative zero whatever the order would pass the first check alone.
  EXPECT_FALSE(std::signbit(physik::minOf(-0.0f, 0.0f)));
}

// One pair of particles and the force it must feel. The defaults describe two unbonded, unmarked
// shell particles at rest with no attraction, so a row names only what differs from that.
struct PairCase {
  // Becomes part of the test's name, so it must be unique within its suite; GoogleTest accepts
  // only letters, digits and underscores there, which is why the ShellPairs suite replaces the
  // dots.
  const char *name;
  physik::ParticleKind kindA = shellKind;
  physik::ParticleKind kindB = shellKind;
  bool bonded = false;
  bool markA = false;
  bool markB = false;
  physik::AttractionMode mode = physik::AttractionMode::none;
  // May reach past half a period on purpose: 445 in x wraps to -55, so the pair is tested at
  // distance 55 with the direction reversed.
  Vector3 offset{}; // b's position minus a's, before wrapping
  Vector3 velocityA{};
  Vector3 velocityB{};
  // The signed size of the force on b along the wrapped offset from a to b; a negative value pulls
  // the two together.
  double expected = 0; // positive pushes apart
};

std::ostream &operator<<(std::ostream &out, const PairCase &c) {
  return out << c.name;
}

class PairForceTest : public ::testing::TestWithParam<PairCase> {};

// Builds a state with this one pair in it, so that after a step the force buffer holds nothing but
// the force between the two, then projects that force on the offset.
TEST_P(PairForceTest, MagnitudeAlongTheOffsetEqualAndOpposite) {
  const PairCase c = GetParam();
  auto state = makeState();
  // Placed away from zero so that b's position differs from the row's offset; a force worked out
  // from a position instead of from the difference would then fail.
  const Vector3 origin{10, -20, 5};
  const int a = addParticle(*state, origin, c.kindA, c.velocityA);
  const int b = addParticle(
      *state,
      {origin.x + c.offset.x, origin.y + c.offset.y, origin.z + c.offset.z},
      c.kindB, c.velocityB);
  // The bond matrix has an entry for each order of the pair. Both are set, so the result does not
  // depend on which of them the step reads.
  state->bonds[a][b] = c.bonded;
  state->bonds[b][a] = c.bonded;
  state->particles[a].marked = c.markA;
  state->particles[b].marked = c.markB;
  state->attractionMode = c.mode;

  // Must be taken before the step, which moves the particles: the force in the buffer belongs to
  // the positions they had at its start.
  const Vector3 d =
      physik::wrappedDelta(*state, state->particles[a], state->particles[b]);
  physik::stepSimulation(*state);

  const Vector3 &fa = state->forces[a];
  const Vector3 &fb = state->forces[b];
  // The projection below divides by this length, so rows of this test need a wrapped distance
  // above zero. Coincident particles have their own test, CoincidentPairTest.
  const double r = Vektor::vectorLength(d);
  // Dot product of the force on b with the unit vector from a to b, summed in double so that the
  // check itself adds next to no rounding to the stored floats.
  const double magnitude =
      (double(fb.x) * d.x + double(fb.y) * d.y + double(fb.z) * d.z) / r;
  // The tolerance is relative for large forces and absolute for small ones: 37 may be off by
  // 3.7e-5, while -0.06 or 0 may be off by 1e-6.
  EXPECT_NEAR(magnitude, c.expected,
              1e-6 * std::max(1.0, std::fabs(c.expected)));
  // Exact, since both particles must receive the same rounded amount with opposite signs. Zero
  // components pass whatever their sign, because == treats -0 and +0 as equal; SignedZeroTest
  // looks at those signs.
  EXPECT_EQ(fa.x, -fb.x);
  EXPECT_EQ(fa.y, -fb.y);
  EXPECT_EQ(fa.z, -fb.z);
}

constexpr Vector3 rest{};
// This and the next constant give the `bonded` column of the CoincidentCase rows a readable value,
// as those rows are filled by position and not by field name.
constexpr bool spring = true;
constexpr bool none = false;

// Parabola of the attraction well, as the step forms it.
double well(double r) { return (r - 30) * 0.00125 * (r - 30) - 0.5; }

// The rest length is 45 and a compressed spring is five times as stiff as a stretched one: at 55
// the force is -(55 - 45) * 0.2 = -2, at 35 it is 5 * 10 * 0.2 = 10. Damping takes 0.3 * 0.2 =
// 0.06 per unit of separating speed, and only motion along the axis counts. The last two rows show
// that a bond replaces the shell forces: at 8 the result is 5 * 37 * 0.2 = 37, with no short-range
// push added, and at 30 it is 15, not 14.5.
INSTANTIATE_TEST_SUITE_P(
    Springs, PairForceTest,
    ::testing::Values(PairCase{.name = "AtRestLength",
                               .kindA = faceCentreKind,
                               .kindB = faceCentreKind,
                               .bonded = true,
                               .offset = {45, 0, 0},
                               .expected = 0},
                      PairCase{.name = "Stretched",
                               .kindA = faceCentreKind,
                               .kindB = faceCentreKind,
                               .bonded = true,
                               .offset = {55, 0, 0},
                               .expected = -2},
                      PairCase{.name = "Compressed",
                               .kindA = faceCentreKind,
                               .kindB = faceCentreKind,
                               .bonded = true,
                               .offset = {35, 0, 0},
                               .expected = 10},
                      PairCase{.name = "StretchedAlongY",
                               .kindB = faceCentreKind,
                               .bonded = true,
                               .offset = {0, 55, 0},
                               .expected = -2},
                      PairCase{.name = "CompressedAlongZ",
                               .kindB = faceCentreKind,
                               .bonded = true,
                               .offset = {0, 0, 35},
                               .expected = 10},
                      PairCase{.name = "Diagonal",
                               .kindA = faceCentreKind,
                               .kindB = faceCentreKind,
                               .bonded = true,
                               .offset = {33, 44, 0},
                               .expected = -2},
                      PairCase{.name = "StretchedAcrossTheWrapInX",
                               .kindA = faceCentreKind,
                               .kindB = faceCentreKind,
                               .bonded = true,
                               .offset = {445, 0, 0},
                               .expected = -2},
                      PairCase{.name = "CompressedAcrossTheWrapInY",
                               .kindA = faceCentreKind,
                               .kindB = faceCentreKind,
                               .bonded = true,
                               .offset = {0, -465, 0},
                               .expected = 10},
                      PairCase{.name = "Separating",
                               .kindA = faceCentreKind,
                               .kindB = faceCentreKind,
                               .bonded = true,
                               .offset = {45, 0, 0},
                               .velocityA = {-0.5f, 0, 0},
                               .velocityB = {0.5f, 0, 0},
                               .expected = -0.06},
                      PairCase{.name = "Approaching",
                               .kindA = faceCentreKind,
                               .kindB = faceCentreKind,
                               .bonded = true,
                               .offset = {45, 0, 0},
                               .velocityA = {0.5f, 0, 0},
                               .velocityB = {-0.5f, 0, 0},
                               .expected = 0.06},
                      PairCase{.name = "MovingAcrossTheAxis",
                               .kindA = faceCentreKind,
                               .kindB = faceCentreKind,
                               .bonded = true,
                               .offset = {45, 0, 0},
                               .velocityA = {0, 2, -1},
                               .velocityB = {0, 3, 4},
                               .expected = 0},
                      PairCase{.name = "ShellPairAt8OnlyTheSpring",
                               .bonded = true,
                               .mode = AttractionMode::allPairs,
                               .offset = {8, 0, 0},
                               .expected = 37},
                      PairCase{.name = "MarkedShellPairAt30OnlyTheSpring",
                               .bonded = true,
                               .markA = true,
                               .markB = true,
                               .mode = AttractionMode::allPairs,
                               .offset = {30, 0, 0},
                               .expected = 15}),
    [](const auto &test) { return std::string(test.param.name); });

// Unbonded shell pairs have two ranges. Between 10 and 50 the well attracts if the mode allows it:
// -0.5 at 30, 100 * 0.00125 - 0.5 = -0.375 at 40, and zero at both ends. Below 10 the pair repels
// in all modes, marked or not, by 0.75 per unit of overlap: 0.5 * 0.75 = 0.375 at 9.5. The push is
// capped at 0.75, which is why 5 gives 0.75 and not 3.75. In markedPairs mode the well needs both
// marks; one is not enough.
INSTANTIATE_TEST_SUITE_P(
    ShellPairs, PairForceTest,
    ::testing::Values(
        PairCase{.name = "Mode2At30",
                 .mode = AttractionMode::allPairs,
                 .offset = {30, 0, 0},
                 .expected = -0.5},
        PairCase{.name = "Mode2At40",
                 .mode = AttractionMode::allPairs,
                 .offset = {0, 40, 0},
                 .expected = -0.375},
        PairCase{.name = "Mode2JustInsideRange",
                 .mode = AttractionMode::allPairs,
                 .offset = {49.99f, 0, 0},
                 .expected = well(49.99)},
        PairCase{.name = "Mode2At50",
                 .mode = AttractionMode::allPairs,
                 .offset = {50, 0, 0},
                 .expected = 0},
        PairCase{.name = "Mode2At80",
                 .mode = AttractionMode::allPairs,
                 .offset = {0, 0, 80},
                 .expected = 0},
        PairCase{.name = "Mode2At10",
                 .mode = AttractionMode::allPairs,
                 .offset = {10, 0, 0},
                 .expected = 0},
        PairCase{.name = "Mode2JustInsideRepulsion",
                 .mode = AttractionMode::allPairs,
                 .offset = {9.99f, 0, 0},
                 .expected = 0.0075},
        PairCase{.name = "Mode2At9.5",
                 .mode = AttractionMode::allPairs,
                 .offset = {9.5f, 0, 0},
                 .expected = 0.375},
        PairCase{.name = "Mode2At5",
                 .mode = AttractionMode::allPairs,
                 .offset = {0, 5, 0},
                 .expected = 0.75},
        PairCase{.name = "Mode2At30AcrossTheWrap",
                 .mode = AttractionMode::allPairs,
                 .offset = {-470, 0, 0},
                 .expected = -0.5},
        PairCase{.name = "Mode2VelocityPlaysNoPart",
                 .mode = AttractionMode::allPairs,
                 .offset = {30, 0, 0},
                 .velocityA = {-1, 0, 0},
                 .velocityB = {1, 0, 0},
                 .expected = -0.5},
        PairCase{.name = "Mode0At30",
                 .markA = true,
                 .markB = true,
                 .offset = {30, 0, 0},
                 .expected = 0},
        PairCase{
            .name = "Mode0At9.5", .offset = {9.5f, 0, 0}, .expected = 0.375},
        PairCase{.name = "Mode0At5", .offset = {5, 0, 0}, .expected = 0.75},
        PairCase{.name = "Mode1BothMarkedAt30",
                 .markA = true,
                 .markB = true,
                 .mode = AttractionMode::markedPairs,
                 .offset = {30, 0, 0},
                 .expected = -0.5},
        PairCase{.name = "Mode1FirstMarkedAt30",
                 .markA = true,
                 .mode = AttractionMode::markedPairs,
                 .offset = {30, 0, 0},
                 .expected = 0},
        PairCase{.name = "Mode1SecondMarkedAt30",
                 .markB = true,
                 .mode = AttractionMode::markedPairs,
                 .offset = {30, 0, 0},
                 .expected = 0},
        PairCase{.name = "Mode1UnmarkedAt5",
                 .mode = AttractionMode::markedPairs,
                 .offset = {5, 0, 0},
                 .expected = 0.75},
        PairCase{.name = "UnbondedShellsAtThirtyAttract",
                 .mode = AttractionMode::allPairs,
                 .offset = {30, 0, 0},
                 .expected = -0.5}),
    [](const auto &test) {
      std::string name = test.param.name;
      // Turns a name such as Mode2At9.5 into Mode2At9_5, since GoogleTest refuses a dot in a
      // parameter name.
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

// Without a bond, only two shell particles act on each other. The distances are ones where another
// pair would feel something: 5 repels and 30 attracts between shells, and 55 would give -2 on a
// spring. The marks and allPairs mode are set so that neither can be the reason for the zero.
INSTANTIATE_TEST_SUITE_P(
    OtherKinds, PairForceTest,
    ::testing::Values(PairCase{.name = "ShellAndFaceCentreAt5",
                               .kindB = faceCentreKind,
                               .markA = true,
                               .markB = true,
                               .mode = AttractionMode::allPairs,
                               .offset = {5, 0, 0},
                               .expected = 0},
                      PairCase{.name = "FaceCentreAndShellAt30",
                               .kindA = faceCentreKind,
                               .markA = true,
                               .markB = true,
                               .mode = AttractionMode::allPairs,
                               .offset = {30, 0, 0},
                               .expected = 0},
                      PairCase{.name = "TwoFaceCentresAt5",
                               .kindA = faceCentreKind,
                               .kindB = faceCentreKind,
                               .mode = AttractionMode::allPairs,
                               .offset = {5, 0, 0},
                               .expected = 0},
                      PairCase{.name = "UnknownKindAt5",
                               .kindB = physik::ParticleKind::none,
                               .mode = AttractionMode::allPairs,
                               .offset = {5, 0, 0},
                               .expected = 0},
                      PairCase{
                          .name = "UnbondedFaceCentresAtFiftyFiveFeelNothing",
                          .kindA = faceCentreKind,
                          .kindB = faceCentreKind,
                          .mode = AttractionMode::allPairs,
                          .offset = {55, 0, 0},
                          .expected = 0}),
    [](const auto &test) { return std::string(test.param.name); });

// Springs in general position, rounded by hand where the step stores: the
// offset, its squared length and root, 1/r, the two projected speeds (dot
// products summed y, x, z), the magnitude, and each force component.
struct RoundingCase {
  // The start positions of the two particles, then their velocities, in the order in which the
  // test unpacks them.
  Vector3 pa, pb, va, vb;
};

void PrintTo(const RoundingCase &c, std::ostream *out) {
  *out << "from (" << c.pa.x << ", " << c.pa.y << ", " << c.pa.z << ") to ("
       << c.pb.x << ", " << c.pb.y << ", " << c.pb.z << ")";
}

class PairForceRoundingTest : public ::testing::TestWithParam<RoundingCase> {};

// Repeats the spring's arithmetic with the same intermediate roundings and compares bits. A change
// in where a value is narrowed to float, or in the order of a sum, can pass PairForceTest's
// tolerance but shows up here.
TEST_P(PairForceRoundingTest, RoundsWhereTheValuesAreStored) {
  const auto [pa, pb, va, vb] = GetParam();
  auto state = makeState();
  addParticle(*state, pa, faceCentreKind, va);
  addParticle(*state, pb, faceCentreKind, vb);
  // The particles are numbered from 1 in the order they were added, and the bond and the checks on
  // `forces` rely on that.
  bond(*state, 1, 2);
  physik::stepSimulation(*state);

  // Marks each place where a value is stored as float. Everything between two calls is carried out
  // in double.
  auto f = [](double v) { return static_cast<float>(v); };
  const Vector3 d{f(double(pb.x) - pa.x), f(double(pb.y) - pa.y),
                  f(double(pb.z) - pa.z)};
  const float squared =
      f(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
  const float r = f(std::sqrt(double(squared)));
  // The rounded reciprocal serves only the projected speeds below. The force components divide by
  // `r` itself in double, and using `s` there could change their last bit.
  const float s = f(1.0 / r);
  // The order y, x, z is part of the expected result, because floating-point sums depend on the
  // order of their terms.
  auto along = [&](const Vector3 &v) {
    return f((double(v.y) * d.y + double(v.x) * d.x + double(v.z) * d.z) * s);
  };
  const float pi = along(va);
  const float pj = along(vb);
  // The two rows take one branch each: the first pair is about 45.96 apart and therefore
  // stretched, the second about 40.52 and compressed.
  const double e = r > 45 ? -(double(r) - 45) : -5 * (double(r) - 45);
  // The speed difference stays in double and only the finished product is rounded. Faster
  // separation lowers the value, so damping works against the motion.
  const float magnitude = f((e - (double(pj) - pi) * 0.3) * 0.2);
  // Starting from 0 mirrors adding to a cleared force buffer, and it turns a component of -0 into
  // +0.
  const Vector3 expected{f(0 + double(d.x) / r * magnitude),
                         f(0 + double(d.y) / r * magnitude),
                         f(0 + double(d.z) / r * magnitude)};
  // Compared by bits, since == would let a zero of the wrong sign through. Both sides are printed
  // because a mismatch here is usually in the last digits.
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
  // The offset (5, 20, 40) has length 45, so the spring is at rest and only damping acts. In units
  // of `tiny`, the second particle's speed along it is -(10 + 160 + 640) / 45 = -18, which gives
  // 18 * 0.3 * 0.2 = 1.08 and rounds to 1. The components are 5/45, 20/45 and 40/45 of that: the
  // first two round to zero, the third to one `tiny`.
  const float tiny = std::numeric_limits<float>::denorm_min();
  // The run without the far particle shows that x really starts out as -0; without it, the +0 of
  // the second run would prove nothing.
  for (const bool farPartner : {false, true}) {
    auto state = makeState();
    addParticle(*state, {0, 0, 0}, shellKind);
    addParticle(*state, {5, 20, 40}, faceCentreKind,
                {-2 * tiny, -8 * tiny, -16 * tiny});
    bond(*state, 1, 2);
    // At distance 200, and unbonded, the third particle is out of range of both others, so all it
    // can add is a zero. Its offset from particle 1 is negative in x, and this is what gives the
    // +0 there.
    if (farPartner)
      addParticle(*state, {-200, 0, 0}, shellKind);

    physik::stepSimulation(*state);

    const Vector3 &f = state->forces[1];
    EXPECT_EQ(f.x, 0);
    // EXPECT_EQ with 0 accepts either zero, so the sign bit has to be checked separately: set
    // without the far particle, cleared with it.
    EXPECT_EQ(std::signbit(f.x), !farPartner) << farPartner;
    EXPECT_EQ(f.y, 0);
    EXPECT_TRUE(std::signbit(f.y)) << farPartner;
    EXPECT_EQ(f.z, -tiny) << farPartner;
  }
}

// True only if no component is infinite or not-a-number, the values that a division by a zero
// distance would leave behind.
bool finite(const Vector3 &v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Two particles whose wrapped distance is zero, either in the same place or a whole period apart
// in x or y. Such a pair has no direction along which a force could act.
struct CoincidentCase {
  const char *name;
  Vector3 offset; // second particle's position minus the first's
  physik::ParticleKind kind;
  bool bonded;
};

std::ostream &operator<<(std::ostream &out, const CoincidentCase &c) {
  return out << c.name;
}

class CoincidentPairTest : public ::testing::TestWithParam<CoincidentCase> {};

// A coincident pair must be passed over, bonded or not, without disturbing the rest of the step.
// The spring to a third particle shows that the first one still gets its other forces.
TEST_P(CoincidentPairTest, ExertsNoForceAndTheStepGoesOn) {
  const CoincidentCase c = GetParam();
  auto state = makeState();
  // The two velocities differ, so the pair has a relative speed; damping must still add nothing
  // when there is no axis to project it on.
  const Vector3 p{20, 30, 40};
  const int first = addParticle(*state, p, c.kind, {0, 0, 1});
  const int second = addParticle(
      *state, {p.x + c.offset.x, p.y + c.offset.y, p.z}, c.kind, {0, 1, 0});
  state->bonds[first][second] = c.bonded;
  state->bonds[second][first] = c.bonded;
  // A spring partner of the first only, stretched to 55.
  const int partner = addParticle(*state, {p.x + 55, p.y, p.z}, faceCentreKind);
  // The force on this spring is exactly 2: it is stretched by 10, times 0.2, and the first
  // particle moves only in z, across the axis, so there is no damping.
  bond(*state, first, partner);
  state->attractionMode = AttractionMode::allPairs;

  physik::stepSimulation(*state);

  // Velocities and positions are checked as well as forces, since a not-a-number force would be
  // carried into both when the step moves the particles.
  for (int i = 1; i <= state->particleCount; ++i) {
    EXPECT_TRUE(finite(state->forces[i])) << i;
    EXPECT_TRUE(finite(state->particles[i].velocity)) << i;
    EXPECT_TRUE(finite(state->particles[i].position)) << i;
  }
  // The second particle has no bond to the partner and, as the partner is a face centre, no shell
  // force with it either, so whatever it felt would come from the coincident pair.
  EXPECT_EQ(state->forces[second], (Vector3{0, 0, 0}));
  // The stretched spring pulls the first particle towards the partner, in +x, and the partner back
  // by the same amount.
  EXPECT_EQ(state->forces[first], (Vector3{2, 0, 0}));
  EXPECT_EQ(state->forces[partner], (Vector3{-2, 0, 0}));
}

// The kinds and bonds cover the spring path and the shell path. The last two rows reach zero only
// after wrapping: 500 - 500 in x, and for the last row also -500 + 500 in y, so a check on the raw
// positions alone would miss them.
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
    [](const auto &test) { return std::string(test.param.name); });

} // namespace
