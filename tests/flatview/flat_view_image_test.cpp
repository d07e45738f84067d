// The flat view and the axis gauge read back from the pixels of the image
// picture the window shows.
#include "flat_state.h"
#include "qcolor_print.h"

#include "flatview/flat_view.h"
#include "window/image_picture.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

using flattest::addParticle;
using flattest::bond;
using flattest::startState;

const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
const QColor grey(128, 128, 128);
const QColor red(255, 0, 0);
const QColor evenBin(200, 200, 0);
const QColor oddBin(200, 200, 128);

QColor at(const ImagePicture &picture, int x, int y) {
  return picture.image().pixelColor(x, y);
}

// A particle's circle is a grey ring fifteen pixels across about its centre.
void expectRingAt(const ImagePicture &picture, int cx, int cy) {
  SCOPED_TRACE(testing::Message() << "ring at " << cx << ", " << cy);
  EXPECT_EQ(at(picture, cx - 7, cy), grey);
  EXPECT_EQ(at(picture, cx + 7, cy), grey);
  EXPECT_EQ(at(picture, cx, cy - 7), grey);
  EXPECT_EQ(at(picture, cx, cy + 7), grey);
  EXPECT_NE(at(picture, cx - 8, cy), grey);
  EXPECT_NE(at(picture, cx + 8, cy), grey);
  EXPECT_NE(at(picture, cx, cy), grey);
}

TEST(FlatViewImage, ParticlesLandWhereTheStartFrameProjectsThem) {
  auto state = startState();
  addParticle(*state, {0, 0, 0});
  addParticle(*state, {100, 0, 0});
  addParticle(*state, {0, 100, 0});
  addParticle(*state, {0, 0, 100});
  addParticle(*state, {-189.5f, 0, -138.5f}); // projects to (10.5, 11.5)
  // A short strip keeps its marks clear of the rings.
  state->sim->histogramBins = 0;
  ImagePicture picture(white, black, QSize(400, 300));

  flattest::draw(*state, picture);

  expectRingAt(picture, 200, 150);
  expectRingAt(picture, 300, 150);
  expectRingAt(picture, 150, 200);
  expectRingAt(picture, 200, 250);
  expectRingAt(picture, 10, 12);
}

TEST(FlatViewImage, SpringAcrossTheWrapGoesTowardsTheNearestImage) {
  auto state = startState();
  addParticle(*state, {-240, 0, 0}); // at (160, 150) in 800 x 300
  addParticle(*state, {240, 0, 0});  // at (640, 150)
  bond(*state, 1, 2);
  ImagePicture picture(white, black, QSize(800, 300));

  flattest::draw(*state, picture);

  // From particle 1 to where x = -260 lands, (140, 150) ...
  for (int x = 140; x <= 152; ++x)
    EXPECT_EQ(at(picture, x, 150), black) << x;
  EXPECT_EQ(at(picture, 160, 150), black);
  EXPECT_EQ(at(picture, 139, 150), white);
  // ... and not across the picture to particle 2.
  for (int x : {161, 166, 200, 400, 500, 600, 632})
    EXPECT_EQ(at(picture, x, 150), white) << x;
}

TEST(FlatViewImage, WithoutParticlesOnlyCountersStripMarksAndBox) {
  auto state = startState();
  state->sim->stepCount = 31;
  ImagePicture picture(white, black, QSize(400, 300));

  flattest::draw(*state, picture);

  QImage probe(1, 1, QImage::Format_RGB32);
  const double line = QFontMetricsF(QFont(), &probe).height();
  // Where the drawing may leave its marks: the two counter lines, the strip
  // with the scale numbers under it, and the two faces of the wrap box
  // (x = 75 and 325, y = 25 and 275 with the start frame).
  const auto allowed = [&](int x, int y) {
    const bool counters = y <= 2 * line && x < 60;
    const bool strip = y == 205 && x >= 4 && x <= 205;
    const bool scale = y >= 205 && y <= 205 + line && x >= 4 && x <= 240;
    const bool box = (x == 75 && y <= 275) || (x == 325 && y >= 25) ||
                     (y == 275 && x >= 75) || (y == 25 && x <= 325);
    return counters || strip || scale || box;
  };
  const QImage &image = picture.image();
  int counterInk = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour = image.pixelColor(x, y);
      if (colour == white)
        continue;
      ASSERT_TRUE(allowed(x, y)) << "stray pixel at " << x << ", " << y;
      counterInk += y <= 2 * line && x < 60;
    }
  EXPECT_GT(counterInk, 0);
  for (int x = 75; x <= 399; ++x)
    EXPECT_EQ(image.pixelColor(x, 275), black) << x;
  for (int y = 25; y <= 299; ++y)
    EXPECT_EQ(image.pixelColor(325, y), black) << y;
}

TEST(FlatViewImage, EmptyBinsMakeAnAlternatingRowWithBlackMarks) {
  auto state = startState();
  ImagePicture picture(white, black, QSize(400, 300));

  flattest::draw(*state, picture);

  const struct {
    int x;
    QColor colour;
  } row[] = {{3, white},    {4, black},   {5, oddBin},    {6, evenBin},
             {23, oddBin},  {24, black},  {25, oddBin},   {26, evenBin},
             {203, oddBin}, {204, black}, {205, evenBin}, {206, white}};
  for (const auto &p : row)
    EXPECT_EQ(at(picture, p.x, 205), p.colour) << p.x;
  // Just above the strip only the wrap box's edge at x = 75 passes.
  for (int x = 4; x <= 205; ++x)
    EXPECT_EQ(at(picture, x, 204), x == 75 ? black : white) << x;
}

// A pinned particle's ring sits in a blue square; the pull runs in magenta
// from its particle to its anchor.
TEST(FlatViewImage, PinnedParticlesGetASquareAndThePullALine) {
  auto state = startState();
  addParticle(*state, {0, 0, 0});   // at (200, 150)
  addParticle(*state, {0, 0, 100}); // at (200, 250)
  state->sim->histogramBins = 0;
  ImagePicture picture(white, black, QSize(400, 300));
  flattest::draw(*state, picture);
  const QImage plain = picture.image();

  state->sim->particles[1].pinned = true;
  state->sim->pull = {true, 2, {100, 0, 100}, {0, 0, 100}};
  flattest::draw(*state, picture);
  const QColor blue(0, 0, 255);
  const QColor magenta(255, 0, 255);
  // The square's sides, 10.5 pixels out from the centre.
  EXPECT_EQ(at(picture, 200, 139), blue);
  EXPECT_EQ(at(picture, 200, 160), blue);
  EXPECT_EQ(at(picture, 189, 150), blue);
  EXPECT_EQ(at(picture, 210, 150), blue);
  expectRingAt(picture, 200, 150);
  EXPECT_EQ(at(picture, 250, 250), magenta);
  EXPECT_EQ(at(picture, 290, 250), magenta);

  state->sim->particles[1].pinned = false;
  state->sim->pull = physik::Pull{};
  flattest::draw(*state, picture);
  EXPECT_EQ(picture.image(), plain);
}

TEST(FlatViewImage, DrawingOnTheViewLastsUntilTheNextFlatDraw) {
  auto state = startState();
  addParticle(*state, {0, 0, 0});
  ImagePicture picture(white, black, QSize(400, 300));
  flattest::draw(*state, picture);

  // As the mouse marks a selected particle.
  picture.circle(200, 150, 5, flatview::Rgb{255, 0, 0});
  picture.line(200, 150, 260, 180);
  EXPECT_EQ(at(picture, 196, 150), red);
  EXPECT_EQ(at(picture, 260, 180), black);

  flattest::draw(*state, picture);
  EXPECT_NE(at(picture, 196, 150), red);
  EXPECT_EQ(at(picture, 260, 180), white);
  expectRingAt(picture, 200, 150);
}

TEST(AxisGaugeImage, StartArrowsEndTwentyPixelsOut) {
  auto state = startState();
  ImagePicture picture(white, black, QSize(100, 90)); // centre (50, 45)

  flatview::drawAxisGauge(state->view, picture);

  const struct {
    int x, y;
    QColor colour;
  } pixels[] = {
      {60, 45, red},
      {70, 45, red},
      {71, 45, white},
      {45, 50, QColor(0, 0, 255)},
      {40, 55, QColor(0, 0, 255)},
      {39, 56, white},
      {50, 55, QColor(0, 255, 0)},
      {50, 65, QColor(0, 255, 0)},
      {50, 66, white},
      {50, 44, white},
      {49, 45, white},
  };
  for (const auto &p : pixels)
    EXPECT_EQ(at(picture, p.x, p.y), p.colour) << p.x << ", " << p.y;

  // A new frame: the old arrows are gone.
  state->view.flatFrame.ex = {0, -1, 0};
  flatview::drawAxisGauge(state->view, picture);
  EXPECT_EQ(at(picture, 70, 45), white);
  EXPECT_EQ(at(picture, 50, 25), red);
}

} // namespace
