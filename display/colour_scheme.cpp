/*
 * Scales forces and spring lengths to the 0 .. 1 position that mapColour reads, and picks names,
 * maps and marker colours by scheme.
 */
#include "display/colour_scheme.h"

namespace ogl {

namespace {

// Indexed by the enum's value, so the names must keep the enum's order.
constexpr std::array<std::string_view, colourSchemes.size()> names = {
    "default", "viridis", "cividis"};

} // namespace

std::string_view schemeName(ColourScheme scheme) {
  return names[static_cast<std::size_t>(scheme)];
}

std::optional<ColourScheme> schemeNamed(std::string_view name) {
  for (const ColourScheme scheme : colourSchemes)
    if (schemeName(scheme) == name)
      return scheme;
  return std::nullopt;
}

ColourScheme nextScheme(ColourScheme scheme) {
  const auto k = static_cast<std::size_t>(scheme) + 1;
  return k < colourSchemes.size() ? colourSchemes[k] : colourSchemes[0];
}

std::span<const Rgb> forceMap(ColourScheme scheme) {
  // The standard scheme would also get viridis here.
  return scheme == ColourScheme::cividis ? cividisMap() : viridisMap();
}

std::span<const Rgb> springMap() { return coolWarmMap(); }

Rgb forceColour(ColourScheme scheme, double forceMagnitude) {
  return mapColour(forceMap(scheme), forceMagnitude * forceScaleFactor);
}

Rgb springColour(double length) {
  // A length 5 over the middle gives 0.5 + 5 / 20 = 0.75; from 10 off either way, mapColour holds
  // the end colour.
  return mapColour(springMap(),
                   0.5 + (length - springScaleMiddle) / springScaleSpan);
}

Rgb pinMarkerColour(ColourScheme scheme) {
  return scheme == ColourScheme::standard ? Rgb{0, 1, 1} : Rgb{1, 1, 0};
}

Rgb pullLineColour(ColourScheme scheme) {
  return scheme == ColourScheme::standard ? Rgb{1, 0, 1} : Rgb{0, 1, 0};
}

} // namespace ogl
