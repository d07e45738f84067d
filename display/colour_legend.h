// The legend of a colour scheme other than the standard one: the force map
// and the spring map as two labelled bars on the information panel's dark
// ground, drawn into the frame's bottom-left corner over the scene (never
// seen by the pick). The standard scheme has none, so its frames are the
// view's own.
#pragma once

#include "display/colour_scheme.h"
#include "display/frame_overlay.h"

#include <cstdint>
#include <vector>

namespace ogl {

// A rectangle of the legend's picture, in its device pixels from the
// top-left corner.
struct LegendBox {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct ColourLegend {
  // What the picture was made for; a scale of 0 means none was made.
  ColourScheme scheme = ColourScheme::standard;
  std::int32_t scale = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // The force bar runs from no force at its left to the top of the scale at
  // its right, the spring bar from the shortest length to the longest.
  LegendBox forceBar;
  LegendBox springBar;
  // Premultiplied RGBA, rows from the top.
  std::vector<std::uint8_t> rgba;
};

// Paints the legend of `scheme` at `scale` device pixels per pixel (1 or
// more) unless it already holds that picture.
void paintLegend(ColourLegend &legend, ColourScheme scheme, std::int32_t scale);

// Where the legend goes in a view of `viewHeight` device pixels.
OverlayPicture legendPicture(const ColourLegend &legend,
                             std::int32_t viewHeight);

} // namespace ogl
