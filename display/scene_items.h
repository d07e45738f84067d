// The scene of the 3-D view: points, lines and triangles as separate typed
// records, the lists of drawn records, the fog range and the palette. The
// scene build fills it without a GL call; drawing and picking read it, by way
// of the vertex arrays it keeps for them.
#pragma once

#include "display/colour_legend.h"
#include "display/colour_scheme.h"
#include "simulation/host.h"
#include "vector/vector3.h"

#include <array>
#include <cstdint>

namespace ogl {

// Points, lines and triangles together: once this many are in the scene,
// further records are dropped (number 0, "none").
inline constexpr int maxItems = 30000;
inline constexpr int selectBufferSize = 30000;
inline constexpr int paletteSize = 26;

struct Rgba {
  float red = 0;
  float green = 0;
  float blue = 0;
  float alpha = 0;
  friend bool operator==(const Rgba &, const Rgba &) = default;
};

// How a record looks: whether it is drawn itself (a point that is not only
// lends its place to lines and triangles), its palette entry (0 is never
// drawn), its colour, which starts as the entry's, and its pick name.
struct ItemLook {
  bool visible = false;
  std::int32_t colour = 0;
  Rgba paint;
  std::int32_t name = 0;
  friend bool operator==(const ItemLook &, const ItemLook &) = default;
};

struct ScenePoint {
  Vektor::Vector3 position;
  Vektor::Vector3 normal;
  ItemLook look;
  friend bool operator==(const ScenePoint &, const ScenePoint &) = default;
};

// Ends and corners are point numbers; 0 (a point dropped from a full scene)
// or any number that names no point keeps the record from being drawn.
struct SceneLine {
  std::int32_t from = 0;
  std::int32_t to = 0;
  ItemLook look;
  friend bool operator==(const SceneLine &, const SceneLine &) = default;
};

struct SceneTriangle {
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::int32_t c = 0;
  ItemLook look;
  friend bool operator==(const SceneTriangle &,
                         const SceneTriangle &) = default;
};

// Records of one kind, numbered from 1 in the order they were added.
template <class Record> struct RecordTable {
  std::array<Record, maxItems + 1> at{};
  std::int32_t count = 0;
};

// The numbers of the records of one kind that are drawn, in order.
struct DrawList {
  std::array<std::int32_t, maxItems + 1> numbers{};
  std::int32_t count = 0;
};

struct SceneRecords {
  RecordTable<ScenePoint> points;
  RecordTable<SceneLine> lines;
  RecordTable<SceneTriangle> triangles;
  DrawList drawnPoints;
  DrawList drawnLines;
  DrawList drawnTriangles;
};

// What the frame last drawn and presented was made of, so that a frame that
// would come out the same is not drawn again.
struct FrameOnShow {
  // Whether the rest holds a frame; and the surface's framebuffer state just
  // after it was presented.
  bool held = false;
  std::uint64_t framebufferState = 0;
  SceneRecords records;
  std::array<double, 16> modelview{};
  std::array<double, 16> projection{};
  std::array<std::int32_t, 4> viewport{};
  float fogStart = 0;
  float fogEnd = 0;
  // The overlays' version the frame was drawn with, 0 without any.
  std::uint64_t overlayVersion = 0;
};

// One vertex of the arrays a frame or a pick is drawn from, laid out as the
// renderer reads it.
struct ArrayVertex {
  Vektor::Vector3 position;
  // Red, green, blue, alpha.
  std::array<float, 4> colour{};
};

// The vertices of the one kind of primitive being drawn, and for the pick
// each point's name. A triangle has three vertices and a scene has at most
// maxItems records: room for every vertex of any kind.
struct VertexArrays {
  std::array<ArrayVertex, 3 * maxItems> vertices{};
  std::array<std::int32_t, maxItems> names{};
  std::int32_t count = 0;
};

struct FrameOverlays;

struct SceneState {
  SceneState() = default;
  SceneState(const SceneState &) = delete;
  SceneState &operator=(const SceneState &) = delete;

  SceneRecords records;
  // Linear fog over this range of depths from the eye, applied when the
  // frame is drawn.
  float fogStart = 10;
  float fogEnd = 500;
  std::array<Rgba, paletteSize> oglColors{};
  // How the build colours particles and springs (set with setColourScheme),
  // and the legend drawn with a scheme other than the standard one.
  ColourScheme colourScheme = ColourScheme::standard;
  ColourLegend legend;
  std::array<std::uint32_t, selectBufferSize> selectBuffer{};
  std::int32_t hitCount = 0;
  std::int32_t pickedName = 0;
  FrameOnShow frameOnShow{};
  // Filled and drawn kind by kind, kept for the run so that drawing asks the
  // heap for nothing.
  VertexArrays vertexArrays{};
  // Panels drawn over every frame; none when null.
  const FrameOverlays *overlays = nullptr;
};

// The point that a line's end or a triangle's corner names, or null when it
// names none.
inline const ScenePoint *referencedPoint(const SceneState &state,
                                         std::int32_t n) {
  const RecordTable<ScenePoint> &points = state.records.points;
  return n >= 1 && n <= points.count ? &points.at[n] : nullptr;
}

// Empties the scene's records and draw lists.
void clearItems(SceneState &state);
// Each returns the new record's number, or 0 when the scene is full.
std::int32_t addPoint(SceneState &state, const Vektor::Vector3 &position,
                      bool visible, std::int32_t colour, std::int32_t name);
std::int32_t addLine(SceneState &state, std::int32_t from, std::int32_t to,
                     bool visible, std::int32_t colour, std::int32_t name);
// Warns with "dreieck aus mindestens einem oglpunkt mit oglix=0 erstellt"
// when a corner is 0, then adds the triangle in any case.
std::int32_t addTriangle(SceneState &state, std::int32_t a, std::int32_t b,
                         std::int32_t c, bool visible, std::int32_t colour,
                         std::int32_t name, physik::Messages &messages);
// All records of the scene, every kind.
inline std::int32_t itemCount(const SceneRecords &records) {
  return records.points.count + records.lines.count + records.triangles.count;
}
// Lists the visible records of a colour other than 0, by kind, in order.
void indexItems(SceneState &state);

} // namespace ogl
