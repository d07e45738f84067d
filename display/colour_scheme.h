// How the 3-D view colours particles and springs. The standard scheme is the
// view's own: a particle's force as red over its green, a spring's stretch
// as green. The other schemes are safe for red-green colour blindness: the
// force's magnitude on a perceptually uniform map and each spring's length
// on a diverging map whose middle is the rest length, both over the same
// ranges as the standard scheme; a legend in the frame says which is which.
#pragma once

#include "display/colour_maps.h"
#include "simulation/force_laws.h"

#include <array>
#include <optional>
#include <string_view>

namespace ogl {

enum class ColourScheme { standard, viridis, cividis };

inline constexpr std::array<ColourScheme, 3> colourSchemes = {
    ColourScheme::standard, ColourScheme::viridis, ColourScheme::cividis};

// "default", "viridis", "cividis": the names the command line, the settings
// and the information panel use.
std::string_view schemeName(ColourScheme scheme);
std::optional<ColourScheme> schemeNamed(std::string_view name);
// The scheme after `scheme` in the order above, the first after the last.
ColourScheme nextScheme(ColourScheme scheme);

// The scales both kinds of scheme share: a force's colour is at the top of
// its scale from a magnitude of 1 / forceScaleFactor on; a spring's runs
// over springScaleSpan around the rest length.
inline constexpr double forceScaleFactor = 500;
inline constexpr double springScaleSpan = 20;
inline constexpr double springScaleMiddle = physik::SpringLaw{}.restLength;

// For a scheme other than the standard one: the maps of the forces and of
// the springs, from the bottom of their scales to the top.
std::span<const Rgb> forceMap(ColourScheme scheme);
std::span<const Rgb> springMap();
// A particle's colour by the
// magnitude of its force, and a spring's by its length.
Rgb forceColour(ColourScheme scheme, double forceMagnitude);
Rgb springColour(double length);
// The particle under the pointer and its springs, and the marked particles,
// in colours that neither map has.
inline constexpr Rgb pickedColour{1, 1, 1};
inline constexpr Rgb markedColour{0.6f, 0.6f, 0.6f};
// A pinned particle keeps its own colour inside a square of lines: the
// square's shape tells it from every other particle to any eye, and its
// colour is one that no spring of the scheme takes, also for red-green
// colour blindness (cyan in the standard scheme, whose springs are green to
// yellow; yellow in the safe ones, whose springs run blue, grey, red). The
// pull's line, from the pulled particle to the pointer, has a colour of its
// own beside the springs and the square (magenta; green in the safe
// schemes).
Rgb pinMarkerColour(ColourScheme scheme);
Rgb pullLineColour(ColourScheme scheme);

} // namespace ogl
