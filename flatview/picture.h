// A 2-D drawing surface in pixels, origin at the top-left corner, y downwards.
// The flat view and the axis gauge draw through it; the window supplies one
// backed by a persistent image, tests may supply their own.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace flatview {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb &, const Rgb &) = default;
};

class Picture {
public:
  virtual ~Picture() = default;
  virtual double scaleWidth() const = 0;
  virtual double scaleHeight() const = 0;
  // Fills with the background colour; the text position goes to (0, 0).
  virtual void clear() = 0;
  // Writes a number at the text position, as " 12 " or "-3 ", then moves
  // the text position to the start of the next line.
  virtual void printNumber(double value) = 0;
  virtual void line(double x1, double y1, double x2, double y2) = 0;
  virtual void line(double x1, double y1, double x2, double y2, Rgb colour) = 0;
  // A box from one corner to the corner offset by (dx, dy).
  virtual void box(double x, double y, double dx, double dy, Rgb colour) = 0;
  virtual void circle(double cx, double cy, double radius, Rgb colour) = 0;
  // Sets one point in the foreground colour; the text position moves there.
  virtual void point(double x, double y) = 0;
};

// Circle centres on a picture are 16-bit integers; a centre that does not
// fit (or is not a number at all) has no place on any picture, so such a
// circle is left out.
inline bool fitsCircleCentre(double value) {
  return std::isfinite(value) &&
         value >= std::numeric_limits<std::int16_t>::min() &&
         value <= std::numeric_limits<std::int16_t>::max();
}

} // namespace flatview
