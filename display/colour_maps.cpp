/*
 * Blends the two table entries around a position, channel by channel.
 */
#include "display/colour_maps.h"

#include <cmath>

namespace ogl {

Rgb mapColour(std::span<const Rgb> map, double t) {
  const double held = t < 0 ? 0 : (t > 1 ? 1 : t);
  // The map needs at least one entry; with 5, t = 0.3 gives 1.2, a fifth past entry 1.
  const double at = held * static_cast<double>(map.size() - 1);
  const double below = std::floor(at);
  const auto k = static_cast<std::size_t>(below);
  // At t = 1 no entry follows k.
  if (k + 1 >= map.size())
    return map.back();
  const double share = at - below;
  const auto mix = [share](float a, float b) {
    return static_cast<float>(a + (static_cast<double>(b) - a) * share);
  };
  const Rgb &a = map[k];
  const Rgb &b = map[k + 1];
  return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

} // namespace ogl
