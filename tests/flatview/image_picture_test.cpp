// The image-backed picture: what each drawing operation leaves in the pixels.
#include "window/image_picture.h"

#include "qcolor_print.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The tests draw on an ImagePicture with a white background and black foreground and check what
// image() then holds. Text is checked by comparing the whole image with one that expectedText
// paints with a plain QPainter, shapes by reading single pixels or counting those left white. The
// text position carries over between calls: printNumber moves it down a line, point moves it to
// its pixel and clear sends it home, so the order of calls matters. The last two tests use extreme
// coordinates and an empty picture, where getting through the calls and ending up blank is the
// check.
const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
constexpr flatview::Rgb red{255, 0, 0};

QColor pixel(const ImagePicture &picture, int x, int y) {
  return picture.image().pixelColor(x, y);
}

// The match is exact, so a blended edge pixel counts as neither colour. A full count of white
// therefore shows that nothing at all was drawn.
int countPixels(const QImage &image, const QColor &colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += image.pixelColor(x, y) == colour;
  return count;
}

// The image a plain painter makes of the given texts, each with its top-left
// corner at the given point, in the default font.
struct Text {
  double x, y;
  QString text;
};
// Painted in the same format and font as the picture, because the tests compare the results with
// ==, which for a QImage covers the format as well as the pixels.
QImage expectedText(QSize size, std::initializer_list<Text> texts) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(white);
  QPainter painter(&image);
  painter.setPen(black);
  painter.setFont(QFont());
  // Measured for the image itself, so that its resolution applies. drawText takes the baseline,
  // and adding the ascent turns the wanted top edge into it.
  const QFontMetricsF metrics(QFont(), &image);
  for (const Text &text : texts)
    painter.drawText(QPointF(text.x, text.y + metrics.ascent()), text.text);
  return image;
}

double lineHeight() {
  QImage probe(1, 1, QImage::Format_RGB32);
  return QFontMetricsF(QFont(), &probe).height();
}

TEST(ImagePicture, StartsAsBackgroundOfTheGivenSize) {
  ImagePicture picture(white, black, QSize(40, 30));
  EXPECT_EQ(picture.scaleWidth(), 40);
  EXPECT_EQ(picture.scaleHeight(), 30);
  EXPECT_EQ(countPixels(picture.image(), white), 40 * 30);
}

// The minus sign takes the place of the leading blank: 92 gives " 92 " but -3 gives "-3 ". Nine
// digits come out in full, without an exponent. The second print of the same value checks that the
// text moved down one line and back to the left edge.
TEST(ImagePicture, NumbersHaveABlankForThePlusSignAndOneAfter) {
  const struct {
    double value;
    QString text;
  } cases[] = {{92, " 92 "},
               {-3, "-3 "},
               {0, " 0 "},
               {200, " 200 "},
               {123456789, " 123456789 "}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    ImagePicture picture(white, black, QSize(120, 60));
    picture.printNumber(c.value);
    picture.printNumber(c.value);
    EXPECT_EQ(picture.image(),
              expectedText(QSize(120, 60),
                           {{0, 0, c.text}, {0, lineHeight(), c.text}}));
  }
}

// The column set by point holds for one number only: 20 is printed at (30, 40), then 5 goes back
// to x = 0, one line below y = 40.
TEST(ImagePicture, PointSetsOnePixelAndMovesTheTextThere) {
  ImagePicture picture(white, black, QSize(120, 80));
  picture.printNumber(1);
  picture.point(30, 40);
  EXPECT_EQ(pixel(picture, 30, 40), black);
  picture.printNumber(20);
  picture.printNumber(5);

  QImage expected = expectedText(
      QSize(120, 80),
      {{0, 0, " 1 "}, {30, 40, " 20 "}, {0, 40 + lineHeight(), " 5 "}});
  // expectedText paints only the numbers, so the pixel set by point has to be added before the
  // images can be equal.
  expected.setPixelColor(30, 40, black);
  EXPECT_EQ(picture.image(), expected);
}

// The point leaves the text position at (20, 30), so a 7 in the top-left corner shows that clear
// reset the position as well as the pixels.
TEST(ImagePicture, ClearFillsAndSendsTheTextHome) {
  ImagePicture picture(white, black, QSize(80, 60));
  picture.line(0, 0, 79, 59);
  picture.point(20, 30);
  picture.clear();
  EXPECT_EQ(countPixels(picture.image(), white), 80 * 60);
  picture.printNumber(7);
  EXPECT_EQ(picture.image(), expectedText(QSize(80, 60), {{0, 0, " 7 "}}));
}

TEST(ImagePicture, LinesIncludeBothEnds) {
  ImagePicture picture(white, black, QSize(40, 40));
  picture.line(2, 5, 10, 5);
  // Drawn upwards, from y = 30 to 22, so both ends must be included whichever comes first. Each
  // line covers 9 pixels and they do not cross, which makes the 18 in the count below.
  picture.line(20, 30, 20, 22, red);
  for (int x = 2; x <= 10; ++x)
    EXPECT_EQ(pixel(picture, x, 5), black) << x;
  for (int y = 22; y <= 30; ++y)
    EXPECT_EQ(pixel(picture, 20, y), QColor(255, 0, 0)) << y;
  EXPECT_EQ(countPixels(picture.image(), white), 40 * 40 - 18);
}

TEST(ImagePicture, BoxesAreFilledAndIncludeBothCorners) {
  // A box covers one pixel more than its extent each way, and a negative extent goes left or up
  // from the start: y = 50 with dy = -7 fills rows 43 to 50, which is 8 rows.
  const struct {
    double x, y, dx, dy;
    QRect pixels;
  } cases[] = {
      {4, 205, 1, 0, QRect(4, 205, 2, 1)},  // a bar of height 0
      {10, 50, 1, -7, QRect(10, 43, 2, 8)}, // a bar of height 7
      {30, 20, -3, 4, QRect(27, 20, 4, 5)},
  };
  for (const auto &c : cases) {
    ImagePicture picture(white, black, QSize(60, 220));
    picture.box(c.x, c.y, c.dx, c.dy, flatview::Rgb{200, 200, 0});
    const QImage &image = picture.image();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(image.pixelColor(x, y) == QColor(200, 200, 0),
                  c.pixels.contains(x, y))
            << x << ", " << y;
  }
}

TEST(ImagePicture, CirclesAreRingsOfEqualReachOnEverySide) {
  // How many pixels the ring reaches out from its centre pixel.
  const struct {
    double radius;
    // In these cases the reach is the radius less a half, rounded down: 7.5 gives 7 and 12.4 gives
    // 11. The ring is then 2 * reach + 1 pixels across, an odd number, so that it can be even
    // about its centre pixel.
    int reach;
  } cases[] = {{7.5, 7}, {5, 4}, {6, 5}, {12.4, 11}};
  const QColor grey(128, 128, 128);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.radius);
    ImagePicture picture(white, black, QSize(60, 60));
    picture.circle(30, 25, c.radius, flatview::Rgb{128, 128, 128});
    // The limits start outside the image, so a circle that left no grey pixel fails the checks
    // below.
    int left = 60, right = -1, top = 60, bottom = -1;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x)
        if (pixel(picture, x, y) == grey) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        } else {
          // Only pure grey or white may occur, so an antialiased ring fails here.
          ASSERT_EQ(pixel(picture, x, y), white);
        }
    EXPECT_EQ(left, 30 - c.reach);
    EXPECT_EQ(right, 30 + c.reach);
    EXPECT_EQ(top, 25 - c.reach);
    EXPECT_EQ(bottom, 25 + c.reach);
    // An outline: the inside stays background.
    EXPECT_EQ(pixel(picture, 30, 25), white);
    EXPECT_EQ(pixel(picture, 30 - c.reach + 2, 25), white);
  }
}

TEST(ImagePicture, KeepsItsDrawingUntilCleared) {
  ImagePicture picture(white, black, QSize(50, 50));
  picture.circle(20, 20, 5, red);
  picture.line(0, 45, 49, 45);
  // A copy, not a reference, so the point drawn next cannot change what is compared against.
  const QImage drawn = picture.image();
  picture.point(3, 3);
  // Earlier drawing is still there under later drawing.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x)
      if (!(x == 3 && y == 3)) {
        ASSERT_EQ(pixel(picture, x, y), drawn.pixelColor(x, y));
      }
}

// The picture grows in width and shrinks in height at once. Column 29 was the last old one and
// must survive; column 30 is the first new one and must be background.
TEST(ImagePicture, ResizeKeepsWhatFitsAndFillsTheRest) {
  ImagePicture picture(white, black, QSize(30, 20));
  picture.line(0, 0, 29, 19);
  picture.point(29, 0);
  picture.resize(QSize(40, 10));
  EXPECT_EQ(picture.scaleWidth(), 40);
  EXPECT_EQ(picture.scaleHeight(), 10);
  EXPECT_EQ(pixel(picture, 0, 0), black);
  EXPECT_EQ(pixel(picture, 29, 0), black);
  for (int x = 30; x < 40; ++x)
    EXPECT_EQ(pixel(picture, x, 0), white);
}

// The calls in the loop have no expectations of their own: they must return, and the picture must
// still clear properly afterwards. Converting 1e30, an infinity or a NaN straight to int is
// undefined in C++, so such values need handling before any conversion.
TEST(ImagePicture, FarOffOrUndefinedCoordinatesDoNotFail) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {1e30, -1e30, inf, -inf, nan, 40000, -40000};
  ImagePicture picture(white, black, QSize(50, 50));
  for (double v : values) {
    picture.line(v, 10, 20, v);
    picture.line(v, v, v, v, red);
    picture.box(v, 10, 1, v, red);
    picture.box(10, 10, v, 1, red);
    picture.circle(v, 10, 7.5, red);
    picture.circle(10, 10, v, red);
    picture.point(v, v);
    // The point call before has moved the text position to (v, v), so this tries an extreme
    // position together with an extreme value.
    picture.printNumber(v);
  }
  picture.clear();
  EXPECT_EQ(countPixels(picture.image(), white), 50 * 50);
}

TEST(ImagePicture, AnEmptyPictureDrawsNothingAndDoesNotFail) {
  ImagePicture picture(white, black, QSize(0, 0));
  EXPECT_EQ(picture.scaleWidth(), 0);
  picture.clear();
  picture.printNumber(5);
  picture.line(0, 0, 10, 10);
  picture.box(0, 0, 1, 1, red);
  picture.circle(0, 0, 7.5, red);
  picture.point(0, 0);
  // Growing from nothing must give 100 background pixels, with no trace of the earlier calls.
  picture.resize(QSize(10, 10));
  EXPECT_EQ(countPixels(picture.image(), white), 100);
}

} // namespace
