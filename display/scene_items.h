// The scene item list of the 3-D view (points, lines, triangles), the lists
// of drawable items by kind, and the palette.
#pragma once

#include "simulation/host.h"
#include "vector/vector3.h"

#include <array>
#include <cstdint>

namespace ogl {

inline constexpr int maxItems = 30000;
inline constexpr int selectBufferSize = 30000;
inline constexpr int paletteSize = 26;

inline constexpr std::int32_t pointKind = 1;
inline constexpr std::int32_t lineKind = 2;
inline constexpr std::int32_t triangleKind = 3;

struct Rgba {
  float red = 0;
  float green = 0;
  float blue = 0;
  float alpha = 0;
};

struct OglItem {
  std::int32_t kind = 0;
  // A point's coordinates, or the item numbers of a line's ends or a
  // triangle's corners.
  float x = 0;
  float y = 0;
  float z = 0;
  Vektor::Vector3 normal;
  // Drawn itself; a point that is not only lends its place to lines and
  // triangles.
  bool visible = false;
  std::int32_t colour = 0;
  float red = 0;
  float green = 0;
  float blue = 0;
  float alpha = 0;
  std::int32_t name = 0;
  friend bool operator==(const OglItem &, const OglItem &) = default;
};

// What the frame last drawn and presented was made of, so that a frame that
// would come out the same is not drawn again.
struct FrameOnShow {
  // Whether the rest holds a frame; and the surface's framebuffer state just
  // after it was presented.
  bool held = false;
  std::uint64_t framebufferState = 0;
  std::int32_t itemCount = 0;
  std::array<OglItem, maxItems + 1> items{};
  std::array<std::array<std::int32_t, maxItems + 1>, 4> itemsByKind{};
  std::array<double, 16> modelview{};
  std::array<double, 16> projection{};
  std::array<std::int32_t, 4> viewport{};
  float fogStart = 0;
  float fogEnd = 0;
  // The overlays' version the frame was drawn with, 0 without any.
  std::uint64_t overlayVersion = 0;
};

struct FrameOverlays;

struct SceneState {
  SceneState() = default;
  SceneState(const SceneState &) = delete;
  SceneState &operator=(const SceneState &) = delete;

  std::array<OglItem, maxItems + 1> oglItems{};
  std::int32_t oglItemCount = 0;
  // itemsByKind[k][0] is the count n of drawable items of kind k,
  // entries 1..n their item numbers.
  std::array<std::array<std::int32_t, maxItems + 1>, 4> itemsByKind{};
  std::array<Rgba, paletteSize> oglColors{};
  std::array<std::uint32_t, selectBufferSize> selectBuffer{};
  std::int32_t hitCount = 0;
  std::int32_t pickedName = 0;
  FrameOnShow frameOnShow{};
  // Panels drawn over every frame; none when null.
  const FrameOverlays *overlays = nullptr;
};

std::int32_t addItem(SceneState &state, std::int32_t kind, float x, float y,
                     float z, bool visible, std::int32_t colour,
                     std::int32_t name);
std::int32_t addPoint(SceneState &state, const Vektor::Vector3 &position,
                      bool visible, std::int32_t colour, std::int32_t name);
std::int32_t addLine(SceneState &state, std::int32_t a, std::int32_t b,
                     bool visible, std::int32_t colour, std::int32_t name);
// Warns with "dreieck aus mindestens einem oglpunkt mit oglix=0 erstellt"
// when a corner is 0, then adds the triangle in any case.
std::int32_t addTriangle(SceneState &state, std::int32_t a, std::int32_t b,
                         std::int32_t c, bool visible, std::int32_t colour,
                         std::int32_t name, physik::Messages &messages);
void indexItems(SceneState &state);

} // namespace ogl
