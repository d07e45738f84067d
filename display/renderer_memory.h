// What drawing and picking keep between frames, apart from the scene they
// draw: the frame on show, the vertex arrays, the legend's picture, the
// selection buffer and the pick's result. Kept for the run, so that neither
// drawing nor picking asks the heap for anything.
#pragma once

#include "display/colour_legend.h"
#include "display/colour_scheme.h"
#include "display/scene_items.h"
#include "vector/vector3.h"

#include <array>
#include <cstdint>

namespace ogl {

inline constexpr int selectBufferSize = 30000;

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
  // The scheme its legend (if any) was drawn for.
  ColourScheme colourScheme = ColourScheme::standard;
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

struct RendererMemory {
  RendererMemory() = default;
  RendererMemory(const RendererMemory &) = delete;
  RendererMemory &operator=(const RendererMemory &) = delete;

  FrameOnShow frameOnShow{};
  // Filled and drawn kind by kind.
  VertexArrays vertexArrays{};
  // The picture of the scene's colour scheme's legend, painted when first
  // drawn.
  ColourLegend legend;
  // The renderer writes the pick's hits here (the buffer stays put for the
  // run); hitCount is what the last pick reported, pickedName the nearest
  // named hit (0: none).
  std::array<std::uint32_t, selectBufferSize> selectBuffer{};
  std::int32_t hitCount = 0;
  std::int32_t pickedName = 0;
};

// The point the last resolved pick found (0: none).
inline std::int32_t pickedItem(const RendererMemory &memory) {
  return memory.pickedName;
}

} // namespace ogl
