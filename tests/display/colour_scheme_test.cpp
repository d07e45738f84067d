// The colour schemes of the 3-D view: what the build paints under each, the
// legend drawn into the frame, and that nothing but the colours changes.
#include "tests/support/colour_vision.h"
#include "tests/support/gl_fixture.h"

#include "display/colour_legend.h"
#include "display/colour_scheme.h"
#include "simulation/builder.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <tuple>
#include <vector>

namespace ogl {

// Checks the colour schemes at three levels: the paint that a build stores in the scene's records,
// the pixels of the grabbed frame, and how far apart colours look to normal and red-green
// colour-blind eyes. The fixture's draw sets a scheme, builds the records from the simulation and
// renders them, and legendPixel then reads the grabbed frame relative to the legend. The tests
// after LegendEnds open no view and work on colour values and scheme names. PrintTo sits in the
// enum's own namespace because GoogleTest finds it there by argument-dependent lookup, so failures
// show a scheme's name.
void PrintTo(ColourScheme scheme, std::ostream *out) {
  *out << schemeName(scheme);
}

} // namespace ogl

namespace {

using ogl::ColourScheme;
using testsupport::Vision;
using Vektor::Vector3;

std::string nameOf(ColourScheme scheme) {
  return std::string(ogl::schemeName(scheme));
}

// The maps and fixed colours carry no alpha, while a record's paint does; alpha 1 makes the two
// comparable.
ogl::Rgba opaque(const ogl::Rgb &c) { return {c.red, c.green, c.blue, 1}; }

class ColourSchemeTest : public GlViewTest {
protected:
  void SetUp() override { startView(400, 300); }

  // Returns void because ASSERT_EQ leaves the function with a plain return. The scene tests that
  // use it rely on the builder's 92 particles.
  void startUpAssembly() {
    physik::initSimulation(*sim);
    ASSERT_EQ(sim->particleCount, 92);
  }

  // The scheme must be set before the build, since the build writes the paint into the records and
  // the rendering draws those records. The renderer's current pick goes into the build as well, so
  // a pick left from earlier changes the colours.
  void draw(ColourScheme scheme) {
    ogl::setColourScheme(*scene, scheme);
    ogl::buildScene(*scene, gl.cameraFrame, *sim, renderer->pickedName);
    ogl::renderScene(*scene, *renderer, gl);
  }

  // The 8-bit colour of a pixel of the legend's picture as the frame shows
  // it, in device pixels from the picture's top-left corner.
  std::array<int, 3> legendPixel(const QImage &frame, std::int32_t x,
                                 std::int32_t y) const {
    // The picture's place depends on the frame's height in device pixels, so it is worked out anew
    // for the frame given. The legend itself is the renderer's present one, not the one in force
    // when the frame was grabbed.
    const ogl::OverlayPicture at =
        ogl::legendPicture(renderer->legend, frame.height());
    const QColor c = frame.pixelColor(at.left + x, at.top + y);
    return {c.red(), c.green(), c.blue()};
  }
};

TEST_F(ColourSchemeTest, SafeSchemesPaintForceAndLengthOnTheirMaps) {
  // Particles are numbered from 1: the count is raised first and then used as the index, so slot 0
  // stays unused and the returned number is also the point record's number.
  const auto particle = [this](Vector3 position, Vector3 force) {
    const std::int32_t i = ++sim->particleCount;
    sim->particles[i].position = position;
    sim->forces[i] = force;
    return i;
  };
  particle({0, 0, 0}, {0, 0, 0});              // 1
  // The force is 1/1024, which a float holds exactly. On a scale that ends at 0.002 it lies at
  // 0.0009765625 / 0.002 = 0.48828125, the position expected below. The next particle's 0.004 is
  // twice the top and has to stay on the map's last entry.
  particle({35, 0, 0}, {0.0009765625f, 0, 0}); // 2
  particle({0, 45, 0}, {0, 0.004f, 0});        // 3
  particle({0, 0, 55}, {0, 0, 0});             // 4: marked
  particle({-30, 0, 0}, {0.001f, 0, 0});       // 5: picked
  particle({-30, 45, 0}, {0, 0, 0});           // 6
  sim->particles[4].marked = true;
  // The first three bonds run from the origin and are 35, 45 and 55 long. The fourth, from 5 to 6,
  // is 45 long like the second, so a different colour there can come from the pick alone. Bonds
  // are stored in both directions, yet each gives one line record, numbered in this order.
  for (const auto &[i, j] : {std::pair{1, 2}, {1, 3}, {1, 4}, {5, 6}})
    sim->bonds[i][j] = sim->bonds[j][i] = true;
  // Particle 5 also carries a force of 0.001, so its case shows that the pick's colour wins over
  // the force map.
  renderer->pickedName = 5;
  const auto map = [](std::span<const ogl::Rgb> m, std::size_t k) {
    return opaque(m[k]);
  };
  const auto viridis = ogl::viridisMap();
  const auto coolWarm = ogl::coolWarmMap();

  struct Case {
    const char *what;
    ColourScheme scheme;
    bool line;
    std::int32_t number;
    ogl::Rgba paint;
  };
  // The number is that of a line record where line is set and of a point record otherwise. Lengths
  // 35, 45 and 55 fall on entries 0, 16 and 32 of the spring map, so the rest length of 45 sits in
  // its middle.
  const Case cases[] = {
      {"no force", ColourScheme::viridis, false, 1, map(viridis, 0)},
      {"the scale's top", ColourScheme::cividis, false, 3,
       map(ogl::cividisMap(), 255)},
      {"beyond the top", ColourScheme::viridis, false, 3, map(viridis, 255)},
      {"half the scale", ColourScheme::viridis, false, 2,
       opaque(ogl::mapColour(viridis, 0.48828125))},
      {"marked", ColourScheme::viridis, false, 4, opaque(ogl::markedColour)},
      {"picked", ColourScheme::cividis, false, 5, opaque(ogl::pickedColour)},
      {"spring of 35", ColourScheme::viridis, true, 1, map(coolWarm, 0)},
      {"spring at rest", ColourScheme::viridis, true, 2, map(coolWarm, 16)},
      {"spring of 55", ColourScheme::cividis, true, 3, map(coolWarm, 32)},
      // As in the standard scheme, a spring shows the pick at its lower end.
      {"spring of the picked", ColourScheme::viridis, true, 4,
       opaque(ogl::pickedColour)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ogl::setColourScheme(*scene, c.scheme);
    ogl::buildScene(*scene, gl.cameraFrame, *sim, renderer->pickedName);
    const ogl::SceneRecords &r = scene->records;
    EXPECT_EQ(c.line ? r.lines.at[c.number].look.paint
                     : r.points.at[c.number].look.paint,
              c.paint);
  }
}

TEST_F(ColourSchemeTest, OnlyTheColoursDependOnTheScheme) {
  startUpAssembly();
  sim->particles[7].marked = true;
  // Blanks the paint of points and lines but keeps the palette number, name and visibility, so
  // these still have to match. Triangles keep their paint too, and the comparison below therefore
  // demands the same triangle colours in each scheme.
  const auto withoutColours = [this] {
    ogl::SceneRecords records = scene->records;
    for (std::int32_t k = 1; k <= records.points.count; ++k)
      records.points.at[k].look.paint = {};
    for (std::int32_t k = 1; k <= records.lines.count; ++k)
      records.lines.at[k].look.paint = {};
    return std::make_unique<ogl::SceneRecords>(records);
  };
  // Aims at particle 1, but the answer may be another particle drawn in front of it. What counts
  // is that the same one is found under each scheme.
  const auto pickNearest = [this] {
    const QPointF at = project(sim->particles[1].position);
    ogl::pickAt(*scene, *renderer, gl, float(at.x()), float(at.y()), 2, 2,
                gl.cameraFrame);
    ogl::resolvePick(*renderer);
    return ogl::pickedItem(*renderer);
  };
  draw(ColourScheme::standard);
  const std::unique_ptr<ogl::SceneRecords> standard = withoutColours();
  const std::array<float, 2> fog = {scene->fogStart, scene->fogEnd};
  const std::int32_t picked = pickNearest();
  // Number 0 means that nothing was hit; without this check, schemes that all pick nothing would
  // agree and pass.
  ASSERT_NE(picked, 0);
  for (const ColourScheme scheme : ogl::colourSchemes) {
    SCOPED_TRACE(nameOf(scheme));
    // The last pickNearest left its hit in the renderer, and draw would hand it to the build;
    // clearing it lets each scheme start without a pick.
    renderer->pickedName = 0;
    draw(scheme);
    const std::unique_ptr<ogl::SceneRecords> records = withoutColours();
    EXPECT_TRUE(std::equal(records->points.at.begin(), records->points.at.end(),
                           standard->points.at.begin()));
    EXPECT_TRUE(std::equal(records->lines.at.begin(), records->lines.at.end(),
                           standard->lines.at.begin()));
    EXPECT_EQ(records->triangles.at, standard->triangles.at);
    EXPECT_EQ((std::array<float, 2>{scene->fogStart, scene->fogEnd}), fog);
    EXPECT_EQ(pickNearest(), picked);
  }
}

TEST_F(ColourSchemeTest, TheStandardSchemeDrawsNoLegendAndItsFrameStaysItsOwn) {
  startUpAssembly();
  draw(ColourScheme::standard);
  const QImage standard = grab();
  draw(ColourScheme::viridis);
  const QImage viridis = grab();
  // The legend's force bar shows in the corner; the standard frame has only
  // the background there.
  const std::int32_t x = renderer->legend.forceBar.left;
  // The bar's place is read after the viridis draw, which has laid the legend out, and both frames
  // are then probed at that same pixel.
  const std::int32_t y = renderer->legend.forceBar.top;
  EXPECT_EQ(legendPixel(standard, x, y), (std::array<int, 3>{0, 0, 0}));
  EXPECT_NE(legendPixel(viridis, x, y), (std::array<int, 3>{0, 0, 0}));
  draw(ColourScheme::standard);
  // Compares whole images, so a remnant of the legend or of the other scheme's colours anywhere in
  // the frame fails the test.
  EXPECT_EQ(grab(), standard);
}

// The ends of the force legend as drawn, seen with each kind of vision.
using LegendCase = std::tuple<ColourScheme, Vision>;

// Runs once for each pairing of a safe scheme with a kind of vision, six tests in all, each with a
// fresh view from the fixture.
class LegendEnds : public ColourSchemeTest,
                   public ::testing::WithParamInterface<LegendCase> {};

TEST_P(LegendEnds, DifferByAtLeast40) {
  const auto [scheme, vision] = GetParam();
  startUpAssembly();
  draw(scheme);
  const QImage frame = grab();
  const ogl::LegendBox &bar = renderer->legend.forceBar;
  const std::int32_t middle = bar.top + bar.height / 2;
  const std::array<int, 3> low = legendPixel(frame, bar.left, middle);
  // The last column is left + width - 1: a bar at 10 that is 100 wide ends at 109, and 110 is
  // already outside it.
  const std::array<int, 3> high =
      legendPixel(frame, bar.left + bar.width - 1, middle);
  const ogl::Rgb top = ogl::forceMap(scheme).back();
  // Proves that the pixel read belongs to the bar. A misplaced read could hit the background and
  // still differ from the low end by 40. The tolerance of 1 allows for rounding to 8 bits.
  EXPECT_NEAR(high[1], top.green * 255, 1) << "the bar's right end";
  EXPECT_GE(testsupport::ciede2000(testsupport::seenAs(low, vision),
                                   testsupport::seenAs(high, vision)),
            40);
}

INSTANTIATE_TEST_SUITE_P(
    SafeSchemes, LegendEnds,
    ::testing::Combine(::testing::Values(ColourScheme::viridis,
                                         ColourScheme::cividis),
                       ::testing::Values(Vision::normal, Vision::deuteranopia,
                                         Vision::protanopia)),
    [](const ::testing::TestParamInfo<LegendCase> &param) {
      // GoogleTest accepts only letters, digits and underscores in these names and wants each to
      // be unique, hence the underscore between scheme and vision.
      std::ostringstream name;
      name << nameOf(std::get<0>(param.param)) << '_'
           << std::get<1>(param.param);
      return name.str();
    });

// What the safe schemes mend: the standard force scale, from green to
// yellow, loses most of its difference to these eyes (a third and an
// eighth).
TEST(StandardForceScale, FallsShortForRedGreenColourBlindness) {
  // 204 is 0.8 * 255. Both ends have the same green and no blue, so red alone tells them apart.
  // The limit of 15 below compares with the 40 that LegendEnds demands.
  const std::array<int, 3> low = {0, 204, 0};
  const std::array<int, 3> high = {255, 204, 0};
  for (const Vision vision : {Vision::deuteranopia, Vision::protanopia}) {
    SCOPED_TRACE(::testing::PrintToString(vision));
    EXPECT_LT(testsupport::ciede2000(testsupport::seenAs(low, vision),
                                     testsupport::seenAs(high, vision)),
              15);
  }
}

// Every colour a spring can take in a scheme: its length's map over the
// whole range, and the pick's colour.
std::vector<ogl::Rgb> springColours(ColourScheme scheme) {
  std::vector<ogl::Rgb> colours;
  // Takes 33 samples, both ends included, in steps of 1/32 that binary floating point holds
  // exactly.
  for (int k = 0; k <= 32; ++k) {
    const double t = k / 32.0;
    if (scheme == ColourScheme::standard) {
      colours.push_back({0, float(t), 0});
      // In the standard scheme a picked spring keeps the green of its length and gains full red,
      // so each length gives two colours, 66 in all. The other schemes have one pick colour
      // whatever the length, added once after the loop, which makes 34.
      colours.push_back({1, float(t), 0});
    } else {
      colours.push_back(ogl::mapColour(ogl::springMap(), t));
    }
  }
  if (scheme != ColourScheme::standard)
    colours.push_back(ogl::pickedColour);
  return colours;
}

std::array<int, 3> eightBit(const ogl::Rgb &c) {
  // Rounds to the nearest step instead of cutting off, so 0.5 gives 128 and a product just under a
  // whole number does not drop by one.
  return {int(std::lround(c.red * 255)), int(std::lround(c.green * 255)),
          int(std::lround(c.blue * 255))};
}

// The pin's square and the pull's line are lines among the springs. To
// these eyes the square's colour differs clearly from every spring's, and
// the pull's from every spring's; to normal eyes the two differ from each
// other.
TEST(PinAndPullColours, StandApartFromTheSpringsOfTheirScheme) {
  for (const ColourScheme scheme : ogl::colourSchemes) {
    SCOPED_TRACE(nameOf(scheme));
    const std::array<int, 3> pin = eightBit(ogl::pinMarkerColour(scheme));
    const std::array<int, 3> pull = eightBit(ogl::pullLineColour(scheme));
    EXPECT_GE(testsupport::ciede2000(testsupport::seenAs(pin, Vision::normal),
                                     testsupport::seenAs(pull, Vision::normal)),
              20);
    for (const Vision vision :
         {Vision::normal, Vision::deuteranopia, Vision::protanopia}) {
      SCOPED_TRACE(::testing::PrintToString(vision));
      // 100 lies above both limits, so the loop has to bring the values down to the real minimum;
      // springColours returns at least 34 colours, so it does run.
      double nearestToPin = 100, nearestToPull = 100;
      for (const ogl::Rgb &spring : springColours(scheme)) {
        const testsupport::Lab seen =
            testsupport::seenAs(eightBit(spring), vision);
        nearestToPin = std::min(
            nearestToPin,
            testsupport::ciede2000(testsupport::seenAs(pin, vision), seen));
        nearestToPull = std::min(
            nearestToPull,
            testsupport::ciede2000(testsupport::seenAs(pull, vision), seen));
      }
      EXPECT_GE(nearestToPin, 15);
      EXPECT_GE(nearestToPull, 10);
    }
  }
}

// Sharma, Wu and Dalal's published pairs, for the difference the tests use.
TEST(Ciede2000, GivesThePublishedDifferences) {
  struct Pair {
    testsupport::Lab first;
    testsupport::Lab second;
    double difference;
  };
  // The second pair starts from a neutral grey, which has no hue, and the third differs in
  // lightness as well as in colour. The tolerance fits values given to four decimals.
  const Pair pairs[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
  };
  for (const Pair &p : pairs)
    EXPECT_NEAR(testsupport::ciede2000(p.first, p.second), p.difference, 1e-4);
}

TEST(ColourSchemeNames, NameEverySchemeAndCycleThroughThemAll) {
  ColourScheme scheme = ColourScheme::standard;
  // Walks the list and nextScheme side by side: they must agree at each step, and after the last
  // scheme nextScheme must return to the standard one. Each name must also lead back to its
  // scheme.
  for (const ColourScheme expected : ogl::colourSchemes) {
    EXPECT_EQ(scheme, expected);
    EXPECT_EQ(ogl::schemeNamed(ogl::schemeName(scheme)), scheme);
    scheme = ogl::nextScheme(scheme);
  }
  EXPECT_EQ(scheme, ColourScheme::standard);
  EXPECT_EQ(ogl::schemeName(ColourScheme::standard), "default");
  // Names are matched with their case, and an unknown one gives an empty result, not a default
  // scheme.
  EXPECT_FALSE(ogl::schemeNamed("Viridis"));
}

} // namespace
