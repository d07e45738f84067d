/*
 * Turns 8-bit sRGB colours into CIELAB as a chosen kind of vision sees them, and measures how far
 * apart two such colours look. seenAs undoes the sRGB curve, applies the vision's matrix to linear
 * light, clamps, and goes through XYZ to Lab; ciede2000 takes two of its results. The functions
 * share constant matrices but no mutable state, so calls are independent.
 */
#include "tests/support/colour_vision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace testsupport {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

constexpr Matrix identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Each row sums to 1 within rounding, here and in protanope, so greys stay grey.
constexpr Matrix deuteranope = {{{0.367322, 0.860646, -0.227968},
                                 {0.280085, 0.672501, 0.047413},
                                 {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix protanope = {{{0.152286, 1.052583, -0.204868},
                               {0.114503, 0.786281, 0.099216},
                               {-0.003882, -0.048116, 1.051998}}};
// Linear sRGB to XYZ, D65.
constexpr Matrix toXyz = {{{0.4124564, 0.3575761, 0.1804375},
                           {0.2126729, 0.7151522, 0.0721750},
                           {0.0193339, 0.1191920, 0.9503041}}};

std::array<double, 3> times(const Matrix &m, const std::array<double, 3> &v) {
  std::array<double, 3> out{};
  for (std::size_t r = 0; r < 3; ++r)
    out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
  return out;
}

// Expects 0 to 255. The threshold lies at 0.04045 * 255 = 10.3, so bytes up to 10 take the
// straight segment.
double linear(int byte) {
  const double c = byte / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double degrees(double radians) { return radians * 180 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180; }

} // namespace

std::ostream &operator<<(std::ostream &out, Vision vision) {
  switch (vision) {
  case Vision::normal:
    return out << "normal";
  case Vision::deuteranopia:
    return out << "deuteranopia";
  case Vision::protanopia:
    return out << "protanopia";
  }
  // Reached by a value outside the enumerators, which prints nothing.
  return out;
}

Lab seenAs(const std::array<int, 3> &rgb, Vision vision) {
  const Matrix &m = vision == Vision::deuteranopia ? deuteranope
                    : vision == Vision::protanopia ? protanope
                                                   : identity;
  std::array<double, 3> seen =
      times(m, {linear(rgb[0]), linear(rgb[1]), linear(rgb[2])});
  // Negative weights push saturated colours out of range: pure blue gets red -0.228 under
  // deuteranope and becomes 0.
  for (double &c : seen)
    c = std::clamp(c, 0.0, 1.0);
  // Taken from the same matrix as the colour, so white gives t = 1 on every axis and thus L = 100,
  // a = b = 0.
  const std::array<double, 3> white = times(toXyz, {1, 1, 1});
  const std::array<double, 3> xyz = times(toXyz, seen);
  std::array<double, 3> f{};
  constexpr double delta = 6.0 / 29;
  for (std::size_t k = 0; k < 3; ++k) {
    const double t = xyz[k] / white[k];
    // The branches meet at t = delta^3, where both give 6/29. Black gives 4/29, hence L = 0.
    f[k] = t > delta * delta * delta ? std::cbrt(t)
                                     : t / (3 * delta * delta) + 4.0 / 29;
  }
  return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

double ciede2000(const Lab &first, const Lab &second) {
  const auto seventh = [](double c) { return std::pow(c, 7); };
  const double meanChroma =
      (std::hypot(first.a, first.b) + std::hypot(second.a, second.b)) / 2;
  // Stretches a for dull colours: g is 0.5 at zero chroma, 0.146 at 25, and nears 0 for vivid
  // ones.
  const double g = 0.5 * (1 - std::sqrt(seventh(meanChroma) /
                                        (seventh(meanChroma) + seventh(25))));
  const double a1 = (1 + g) * first.a;
  const double a2 = (1 + g) * second.a;
  const double c1 = std::hypot(a1, first.b);
  const double c2 = std::hypot(a2, second.b);
  const auto hue = [](double b, double a) {
    return a == 0 && b == 0 ? 0.0
                            : std::fmod(degrees(std::atan2(b, a)) + 360, 360);
  };
  const double h1 = hue(first.b, a1);
  const double h2 = hue(second.b, a2);
  const bool achromatic = c1 * c2 == 0;
  // Takes the short way round the circle: 350 to 10 gives -340, then 20.
  double dh = h2 - h1;
  if (achromatic)
    dh = 0;
  else if (dh > 180)
    dh -= 360;
  else if (dh < -180)
    dh += 360;
  const double dL = second.l - first.l;
  const double dC = c2 - c1;
  const double dH = 2 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2));
  const double meanL = (first.l + second.l) / 2;
  const double meanC = (c1 + c2) / 2;
  // The mean must lie on the short arc too: 350 and 10 average to 0, not 180.
  double meanH = h1 + h2;
  if (!achromatic)
    meanH = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2
            : h1 + h2 < 360          ? (h1 + h2 + 360) / 2
                                     : (h1 + h2 - 360) / 2;
  const double t = 1 - 0.17 * std::cos(radians(meanH - 30)) +
                   0.24 * std::cos(radians(2 * meanH)) +
                   0.32 * std::cos(radians(3 * meanH + 6)) -
                   0.20 * std::cos(radians(4 * meanH - 63));
  const double rotation = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
  const double rc =
      2 * std::sqrt(seventh(meanC) / (seventh(meanC) + seventh(25)));
  const double sl = 1 + 0.015 * std::pow(meanL - 50, 2) /
                            std::sqrt(20 + std::pow(meanL - 50, 2));
  const double sc = 1 + 0.045 * meanC;
  const double sh = 1 + 0.015 * meanC * t;
  // Couples chroma and hue differences around blue, strongest at mean hue 275. Its size stays
  // below 2 * sin(60) = 1.73, under the 2 at which the sum below could turn negative.
  const double rt = -std::sin(radians(2 * rotation)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) +
                   std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

} // namespace testsupport
