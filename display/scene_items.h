// The scene of the 3-D view: points, lines and triangles as separate typed
// records, the lists of drawn records, the fog range and the palette. The
// scene build fills it without a GL call; drawing and picking read it. No GL
// and nothing of the renderer's memory or of the pick is needed here.
#pragma once

#include "display/colour_scheme.h"
#include "simulation/host.h"
#include "vector/vector3.h"

#include <array>
#include <cstdint>

namespace ogl {

// Points, lines and triangles together: once this many are in the scene,
// further records are dropped (number 0, "none").
inline constexpr int maxItems = 30000;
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

struct FrameOverlays;

// What the scene build fills and drawing and picking read: the records, the
// fog range, the palette and how particles are coloured. The renderer's own
// memory between frames is apart (display/renderer_memory.h).
struct Scene {
  Scene() = default;
  Scene(const Scene &) = delete;
  Scene &operator=(const Scene &) = delete;

  SceneRecords records;
  // Linear fog over this range of depths from the eye, applied when the
  // frame is drawn.
  float fogStart = 10;
  float fogEnd = 500;
  std::array<Rgba, paletteSize> oglColors{};
  // How the build colours particles and springs; a scheme other than the
  // standard one has its legend drawn over the frame.
  ColourScheme colourScheme = ColourScheme::standard;
  // Panels drawn over every frame; none when null.
  const FrameOverlays *overlays = nullptr;
};

// The point that a line's end or a triangle's corner names, or null when it
// names none.
inline const ScenePoint *referencedPoint(const Scene &scene, std::int32_t n) {
  const RecordTable<ScenePoint> &points = scene.records.points;
  return n >= 1 && n <= points.count ? &points.at[n] : nullptr;
}

// Empties the scene's records and draw lists.
void clearItems(Scene &scene);
// Each returns the new record's number, or 0 when the scene is full.
std::int32_t addPoint(Scene &scene, const Vektor::Vector3 &position,
                      bool visible, std::int32_t colour, std::int32_t name);
std::int32_t addLine(Scene &scene, std::int32_t from, std::int32_t to,
                     bool visible, std::int32_t colour, std::int32_t name);
// Warns with "dreieck aus mindestens einem oglpunkt mit oglix=0 erstellt"
// when a corner is 0, then adds the triangle in any case.
std::int32_t addTriangle(Scene &scene, std::int32_t a, std::int32_t b,
                         std::int32_t c, bool visible, std::int32_t colour,
                         std::int32_t name, physik::Messages &messages);
// All records of the scene, every kind.
inline std::int32_t itemCount(const SceneRecords &records) {
  return records.points.count + records.lines.count + records.triangles.count;
}
// Lists the visible records of a colour other than 0, by kind, in order.
void indexItems(Scene &scene);

} // namespace ogl
