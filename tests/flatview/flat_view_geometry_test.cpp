// The flat view and the axis gauge, checked call by call on a picture that
// records what is drawn.
#include "flat_state.h"
#include "recording_picture.h"

#include "flatview/flat_view.h"
#include "simulation/builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using flattest::addParticle;
using flattest::bond;
using flattest::Call;
using flattest::Op;
using flattest::RecordingPicture;
using flattest::startState;
using flatview::Rgb;

// Draws small prepared states into a picture that records its calls, then compares kind,
// coordinates, colour and order with values worked out by hand. With the start frame, a point (x,
// y, z) in a 400 x 300 picture lands at (200 + x - 0.5y, 150 + 0.5y + z), and many of the expected
// numbers follow from that. Draws also leave results in the view, the frame's origin and each
// particle's offset, so checks on those come after the draw. The gauge is tested the same way with
// its own, smaller pictures.
constexpr Rgb grey{128, 128, 128};
constexpr Rgb black{0, 0, 0};
// Bars alternate between these two colours by bin number, starting with this one at bin 0.
constexpr Rgb evenBin{200, 200, 0};
constexpr Rgb oddBin{200, 200, 128};

struct ParticleCase {
  Vektor::Vector3 position;
  double circleX, circleY; // where the circle is centred
  float flatX, flatY;      // offset of the drawn point from the centre
};

TEST(FlatViewParticles, LandOnTheStartProjectionRoundedHalvesToEven) {
  const ParticleCase cases[] = {
      {{0, 0, 0}, 200, 150, 0, 0},
      {{100, 0, 0}, 300, 150, 100, 0},
      {{0, 100, 0}, 150, 200, -50, 50},
      {{0, 0, 100}, 200, 250, 0, 100},
      // Projections (10.5, 11.5) and (11.5, 12.5): halves go to the even
      // neighbour.
      {{-189.5f, 0, -138.5f}, 10, 12, -189.5f, -138.5f},
      {{-188.5f, 0, -137.5f}, 12, 12, -188.5f, -137.5f},
  };
  auto state = startState();
  for (const ParticleCase &c : cases)
    addParticle(*state, c.position);
  RecordingPicture picture(400, 300);

  flattest::draw(*state, picture);

  const auto circles = picture.only(Op::circle);
  ASSERT_EQ(circles.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(circles[i], (Call{Op::circle, cases[i].circleX, cases[i].circleY,
                                7.5, 0, grey}));
    // Points are numbered from 1 like the particles, so circle i belongs to point i + 1. The
    // offset is not rounded: the fifth particle's circle sits at x = 10, 190 left of the centre,
    // while its offset stays -189.5.
    const flatview::FlatPoint &point = state->view.points[i + 1];
    EXPECT_EQ(point.flatX, cases[i].flatX);
    EXPECT_EQ(point.flatY, cases[i].flatY);
  }
}

TEST(FlatViewParticles, OriginIsThePictureCentreUnrounded) {
  // Odd sizes put the centre on a half, 425 / 2 = 212.5, which rounding would move.
  const struct {
    double width, height;
    float originX, originY;
  } sizes[] = {
      {400, 300, 200, 150}, {425, 305, 212.5f, 152.5f}, {1, 1, 0.5f, 0.5f}};
  for (const auto &size : sizes) {
    auto state = startState();
    addParticle(*state, {0, 0, 0});
    RecordingPicture picture(size.width, size.height);
    flattest::draw(*state, picture);
    EXPECT_EQ(state->view.flatFrame.origin.x, size.originX);
    EXPECT_EQ(state->view.flatFrame.origin.y, size.originY);
    EXPECT_EQ(state->view.flatFrame.origin.z, 0);
    // The drawn point is the centre, so its offset is zero.
    EXPECT_EQ(state->view.points[1].flatX, 0);
    EXPECT_EQ(state->view.points[1].flatY, 0);
  }
}

TEST(FlatViewParticles, CentresOutsideTheSixteenBitRangeAreLeftOut) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  // In a 400 x 300 picture x = 200 + position.x with y and z at 0.
  const struct {
    float x;
    bool drawn;
  } cases[] = {
      {-32968, true},    // centre -32768
      {32567, true},     // centre 32767
      {32567.5f, false}, // 32767.5 rounds to the even 32768
      {-32969, false},   {1e6f, false}, {inf, false},
      {-inf, false},     {nan, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.x);
    auto state = startState();
    addParticle(*state, {c.x, 0, 0});
    // A second particle that is always drawable: it shows that leaving one out does not end the
    // drawing of the rest.
    addParticle(*state, {0, 0, 0});
    RecordingPicture picture(400, 300);
    flattest::draw(*state, picture);
    const auto circles = picture.only(Op::circle);
    // The particle next to it is drawn either way.
    ASSERT_EQ(circles.size(), c.drawn ? 2u : 1u);
    EXPECT_EQ(circles.back(), (Call{Op::circle, 200, 150, 7.5, 0, grey}));
    if (c.drawn) {
      EXPECT_EQ(circles.front().a, 200 + double(c.x));
    }
  }
}

struct SpringCase {
  const char *name;
  Vektor::Vector3 first, second;
  Call expected;
};

// The line starts at the lower-numbered particle and ends at the nearest copy of the other, which
// may lie outside the box. For "across x" the particles are 480 apart, but the copy at 240 - 500 =
// -260 is only 20 away, so the line runs from 200 - 240 = -40 to 200 - 260 = -60. A distance of
// exactly 250 is not wrapped, and z is taken as it is.
TEST(FlatViewSprings, RunFromTheLowerNumberTowardsTheNearestImage) {
  const SpringCase cases[] = {
      {"no wrap", {0, 0, 0}, {100, 0, 0}, {Op::line, 200, 150, 300, 150}},
      {"across x", {-240, 0, 0}, {240, 0, 0}, {Op::line, -40, 150, -60, 150}},
      {"across x, other way",
       {240, 0, 0},
       {-240, 0, 0},
       {Op::line, 440, 150, 460, 150}},
      // (0, -240, 0) projects to (320, 30); the image of (0, 240, 0) at
      // y = -260 to (330, 20).
      {"across y", {0, -240, 0}, {0, 240, 0}, {Op::line, 320, 30, 330, 20}},
      {"z never wraps",
       {0, 0, -240},
       {0, 0, 240},
       {Op::line, 200, -90, 200, 390}},
      {"exactly half a period",
       {-125, 0, 0},
       {125, 0, 0},
       {Op::line, 75, 150, 325, 150}},
  };
  for (const SpringCase &c : cases) {
    SCOPED_TRACE(c.name);
    auto state = startState();
    addParticle(*state, c.first);
    addParticle(*state, c.second);
    bond(*state, 1, 2);
    RecordingPicture picture(400, 300);
    flattest::draw(*state, picture);
    const auto lines = picture.only(Op::line);
    // The spring in the foreground colour, then the eight box edges.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines.front(), c.expected);
  }
}

TEST(FlatViewSprings, OnlyBondedPairsAndAllBeforeTheCircles) {
  auto state = startState();
  // Particles 1 to 4 stand at x = 0, 10, 20 and 30, so their circles are centred at 200, 210, 220
  // and 230.
  for (int i = 0; i < 4; ++i)
    addParticle(*state, {float(10 * i), 0, 0});
  bond(*state, 1, 3);
  bond(*state, 2, 4);
  // The diagonal is never read.
  state->sim->bonds[3][3] = true;
  RecordingPicture picture(400, 300);

  flattest::draw(*state, picture);

  std::vector<Call> drawing;
  // Box edges are recorded with a colour and springs without one, which is how the two kinds of
  // line are told apart.
  for (const Call &call : picture.calls)
    if (call.op == Op::circle || (call.op == Op::line && !call.colour))
      drawing.push_back(call);
  const std::vector<Call> expected = {
      {Op::line, 200, 150, 220, 150},
      {Op::line, 210, 150, 230, 150},
      {Op::circle, 200, 150, 7.5, 0, grey},
      {Op::circle, 210, 150, 7.5, 0, grey},
      {Op::circle, 220, 150, 7.5, 0, grey},
      {Op::circle, 230, 150, 7.5, 0, grey},
  };
  EXPECT_EQ(drawing, expected);
}

// Everything a draw without particles makes, in order.
std::vector<Call> emptyDrawing(double steps) {
  // After clearing come two numbers: the particle count, here 0, and the step count.
  std::vector<Call> calls = {{Op::clear}, {Op::number, 0}, {Op::number, steps}};
  // With 200 bins in use there are 201 bars, as both 0 and 200 are drawn. Empty bins still get a
  // box of height 0.
  for (int k = 0; k <= 200; ++k)
    calls.push_back({Op::box, k + 4.0, 205, 1, 0, k % 2 ? oddBin : evenBin});
  // Every twentieth bin has a mark and its number, drawn as a pair: 11 pairs from 0 to 200.
  for (int k = 0; k <= 200; k += 20) {
    calls.push_back({Op::point, k + 4.0, 205});
    calls.push_back({Op::number, double(k)});
  }
  // The corners of the wrap box's faces y = -250 and y = 250, projected into
  // 400 x 300 with the start frame.
  const double face[2][4][2] = {
      {{75, -225}, {75, 275}, {575, 275}, {575, -225}},
      {{-175, 25}, {-175, 525}, {325, 525}, {325, 25}},
  };
  // Each corner is joined to the next, and the remainder leads the fourth back to the first.
  // Corner (-250, -250, -250) gives x = 200 - 250 + 125 = 75 and y = 150 - 125 - 250 = -225.
  for (const auto &corners : face)
    for (int c = 0; c < 4; ++c)
      calls.push_back({Op::line, corners[c][0], corners[c][1],
                       corners[(c + 1) % 4][0], corners[(c + 1) % 4][1],
                       black});
  return calls;
}

TEST(FlatViewFrame, WithoutParticlesOnlyCountersStripMarksAndBox) {
  auto state = startState();
  state->sim->stepCount = 1234;
  RecordingPicture picture(400, 300);

  flattest::draw(*state, picture);

  // Compares the complete list, so any additional call fails as well as a missing or misplaced
  // one.
  EXPECT_EQ(picture.calls, emptyDrawing(1234));
}

TEST(FlatViewFrame, CountersComeFirstAndBarsFollowTheHistogram) {
  auto state = startState();
  addParticle(*state, {0, 0, 0});
  state->sim->stepCount = 7;
  state->sim->histogramBins = 50;
  state->sim->histogram[0] = 3;
  state->sim->histogram[7] = 12;
  state->sim->histogram[50] = -2;
  state->sim->histogram[51] = 99; // beyond the bins in use
  RecordingPicture picture(400, 300);

  flattest::draw(*state, picture);

  ASSERT_GE(picture.calls.size(), 3u);
  EXPECT_EQ(picture.calls[0], Call{Op::clear});
  EXPECT_EQ(picture.calls[1], (Call{Op::number, 1}));
  EXPECT_EQ(picture.calls[2], (Call{Op::number, 7}));
  const auto boxes = picture.only(Op::box);
  // Bins 0 to 50 are drawn, 51 boxes in all; the 99 stored behind them must not appear.
  ASSERT_EQ(boxes.size(), 51u);
  // The height is the bin's value with its sign turned: 3 gives -3, and the -2 in bin 50 gives 2.
  // The left edge is the bin number plus 4, so bin 7 stands at 11.
  EXPECT_EQ(boxes[0], (Call{Op::box, 4, 205, 1, -3, evenBin}));
  EXPECT_EQ(boxes[1], (Call{Op::box, 5, 205, 1, 0, oddBin}));
  EXPECT_EQ(boxes[7], (Call{Op::box, 11, 205, 1, -12, oddBin}));
  EXPECT_EQ(boxes[50], (Call{Op::box, 54, 205, 1, 2, evenBin}));
  // Marks stop at the last multiple of 20 within the 50 bins, which is 40, drawn at x = 44.
  EXPECT_EQ(picture.only(Op::point), (std::vector<Call>{{Op::point, 4, 205},
                                                        {Op::point, 24, 205},
                                                        {Op::point, 44, 205}}));
}

TEST(FlatViewFrame, BoxFollowsTheFrameAxes) {
  auto state = startState();
  // Only the axes are set here; the draw sets the origin from the picture's size, (100, 50).
  state->view.flatFrame.ex = {0.5f, 0, 0};
  state->view.flatFrame.ey = {0, 0.25f, 0};
  state->view.flatFrame.ez = {0.1f, -0.2f, 0};
  RecordingPicture picture(200, 100);

  flattest::draw(*state, picture);

  // Corner (x, y, z) lands at (100 + 0.5x + 0.1z, 50 + 0.25y - 0.2z).
  const auto lines = picture.only(Op::line);
  ASSERT_EQ(lines.size(), 8u);
  // The first edge leaves (-250, -250, -250): x = 100 - 125 - 25 = -50 and y = 50 - 62.5 + 50 =
  // 37.5. It ends at z = 250, where x = 0 and y = -62.5.
  EXPECT_EQ(lines[0], (Call{Op::line, -50, 37.5, 0, -62.5, black}));
  // The second edge of the face y = 250, from x = -250 to x = 250 at z = 250. Only x changes along
  // it, so both ends have y = 50 + 62.5 - 50 = 62.5.
  EXPECT_EQ(lines[5], (Call{Op::line, 0, 62.5, 250, 62.5, black}));
}

TEST(FlatViewFrame, StartAssemblyDrawsEverySpringAndParticle) {
  auto state = startState();
  RecordingPicture picture(425, 305);
  physik::initSimulation(*state->sim);
  picture.calls.clear();

  flattest::draw(*state, picture);

  EXPECT_EQ(picture.calls[1], (Call{Op::number, 92}));
  int springs = 0, circles = 0;
  for (const Call &call : picture.calls) {
    if (call.op == Op::line && !call.colour) {
      // No circle may have been counted yet when a spring arrives, which checks the order along
      // with the number.
      EXPECT_EQ(circles, 0) << "spring after a circle";
      ++springs;
    }
    circles += call.op == Op::circle;
  }
  EXPECT_EQ(springs, 270);
  EXPECT_EQ(circles, 92);
  for (int i = 1; i <= state->sim->particleCount; ++i) {
    // Uses the frame as the draw left it, with its origin at the picture's centre (212.5, 152.5).
    // Subtracting that centre gives the stored offset; before the draw the origin would still be
    // zero.
    const Vektor::Vector3 p = Vektor::fromFrameCoords(
        state->sim->particles[i].position, state->view.flatFrame);
    EXPECT_EQ(state->view.points[i].flatX, p.x - 212.5f);
    EXPECT_EQ(state->view.points[i].flatY, p.y - 152.5f);
  }
}

// A tip is the centre plus 20 times the axis's x and y, with z ignored. In the first case the
// centre is (50, 45), so ey = (-0.5, 0.5, 0) ends at (40, 55). In the second, the 7 in ex has no
// effect, and the zero axis still yields a line, one of no length.
TEST(AxisGauge, ArrowsShowTwentyTimesEachAxisFromTheCentre) {
  const struct {
    const char *name;
    double width, height;
    Vektor::Vector3 ex, ey, ez;
    double tips[3][2];
  } cases[] = {
      {"start frame",
       100,
       90,
       {1, 0, 0},
       {-0.5f, 0.5f, 0},
       {0, 1, 0},
       {{70, 45}, {40, 55}, {50, 65}}},
      {"odd size, set axes",
       97,
       89,
       {-1, 1, 7},
       {0.25f, -2, 0},
       {0, 0, 0},
       {{28.5, 64.5}, {53.5, 4.5}, {48.5, 44.5}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto state = startState();
    state->view.flatFrame.ex = c.ex;
    state->view.flatFrame.ey = c.ey;
    state->view.flatFrame.ez = c.ez;
    RecordingPicture picture(c.width, c.height);

    flatview::drawAxisGauge(state->view, picture);

    const double cx = c.width / 2, cy = c.height / 2;
    // The order is fixed too: ex in red, ey in blue, then ez in green.
    const std::vector<Call> expected = {
        {Op::clear},
        {Op::line, cx, cy, c.tips[0][0], c.tips[0][1], Rgb{255, 0, 0}},
        {Op::line, cx, cy, c.tips[1][0], c.tips[1][1], Rgb{0, 0, 255}},
        {Op::line, cx, cy, c.tips[2][0], c.tips[2][1], Rgb{0, 255, 0}},
    };
    EXPECT_EQ(picture.calls, expected);
  }
}

TEST(AxisGauge, LeavesTheFlatFrameAlone) {
  auto state = startState();
  // A copy of the whole frame, origin included: the gauge draws around its own centre, (48.5,
  // 44.5) here, and must not leave that in the frame shared with the flat view.
  const Vektor::CoordFrame before = state->view.flatFrame;
  RecordingPicture picture(97, 89);
  flatview::drawAxisGauge(state->view, picture);
  EXPECT_EQ(state->view.flatFrame, before);
}

} // namespace

namespace {

// The frame starts with its origin at zero even though a picture of known size is passed in; the
// centre is filled in by drawing. The expected values are listed as origin, ex, ey, ez.
TEST(FlatViewStart, FrameStartValueAndPicture) {
  flatview::FlatView view;
  Vektor::CoordFrame unit{};
  Vektor::initUnitFrame(unit);
  RecordingPicture picture(425, 305);
  flatview::initFlatView(view, unit, &picture);
  const Vektor::CoordFrame expected{
      {0, 0, 0}, {1, 0, 0}, {-0.5f, 0.5f, 0}, {0, 1, 0}};
  EXPECT_EQ(view.flatFrame, expected);
  EXPECT_EQ(view.flatPicture, &picture);
}

} // namespace
