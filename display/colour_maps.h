// Colour maps as published tables sampled at equal steps from 0 to 1, read
// with linear interpolation between neighbouring entries.
#pragma once

#include <span>

namespace ogl {

struct Rgb {
  float red = 0;
  float green = 0;
  float blue = 0;
  friend bool operator==(const Rgb &, const Rgb &) = default;
};

// Perceptually uniform, dark blue to yellow.
std::span<const Rgb> viridisMap();
// Perceptually uniform and made for red-green colour blindness, dark blue
// to yellow.
std::span<const Rgb> cividisMap();
// Moreland's diverging map: blue, a light grey in the middle, red.
std::span<const Rgb> coolWarmMap();

// The colour at `t`, held to 0 .. 1: the first entry at 0, the last at 1.
Rgb mapColour(std::span<const Rgb> map, double t);

} // namespace ogl
