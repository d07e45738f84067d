#include "display/draw_items.h"

#include "display/fogged_items.h"

#include "display/frame_memory.h"
#include "display/frame_overlay.h"
#include "display/vertex_arrays.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace ogl {

namespace {

// Every primitive of a kind in one draw call, in the records' order, each
// vertex with its record's colour: the very pixels of one begin/end pair per
// primitive.
void drawTriangles(const Scene &scene, VertexArrays &arrays,
                   const FogCut &cut) {
  const SceneRecords &records = scene.records;
  const DrawList &list = records.drawnTriangles;
  for (std::int32_t k = 1; k <= list.count; ++k) {
    const SceneTriangle &t = records.triangles.at[list.numbers[k]];
    const ScenePoint *a = referencedPoint(scene, t.a);
    const ScenePoint *b = referencedPoint(scene, t.b);
    const ScenePoint *c = referencedPoint(scene, t.c);
    if (a == nullptr || b == nullptr || c == nullptr)
      continue;
    const ScenePoint *corners[3] = {a, b, c};
    if (leftOutInFog(cut, corners, 3))
      continue;
    for (const ScenePoint *corner : corners)
      appendVertex(arrays, *corner, t.look.paint);
  }
  drawVertices(arrays, ArrayPrimitive::triangles);
}

void drawLines(const Scene &scene, VertexArrays &arrays, const FogCut &cut) {
  const SceneRecords &records = scene.records;
  const DrawList &list = records.drawnLines;
  for (std::int32_t k = 1; k <= list.count; ++k) {
    const SceneLine &l = records.lines.at[list.numbers[k]];
    const ScenePoint *from = referencedPoint(scene, l.from);
    const ScenePoint *to = referencedPoint(scene, l.to);
    if (from == nullptr || to == nullptr)
      continue;
    const ScenePoint *ends[2] = {from, to};
    if (leftOutInFog(cut, ends, 2))
      continue;
    appendVertex(arrays, *from, l.look.paint);
    appendVertex(arrays, *to, l.look.paint);
  }
  drawVertices(arrays, ArrayPrimitive::lines);
}

void drawPoints(const Scene &scene, VertexArrays &arrays, const FogCut &cut) {
  const SceneRecords &records = scene.records;
  const DrawList &list = records.drawnPoints;
  for (std::int32_t k = 1; k <= list.count; ++k) {
    const ScenePoint &p = records.points.at[list.numbers[k]];
    const ScenePoint *point[1] = {&p};
    if (leftOutInFog(cut, point, 1))
      continue;
    appendVertex(arrays, p, p.look.paint);
  }
  drawVertices(arrays, ArrayPrimitive::points);
}

// The pick tells the points apart by name, and a name can only change
// between draws: one draw per point.
void drawPointsByName(const Scene &scene, VertexArrays &arrays) {
  const SceneRecords &records = scene.records;
  const DrawList &list = records.drawnPoints;
  for (std::int32_t k = 1; k <= list.count; ++k)
    appendNamedPoint(arrays, records.points.at[list.numbers[k]]);
  drawNamedPoints(arrays);
}

} // namespace

void applyFog(const Scene &scene) {
  glFogf(GL_FOG_END, scene.fogEnd);
  glFogf(GL_FOG_START, scene.fogStart);
}

namespace {

// Whether every triangle that will be drawn is opaque. Blended with
// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), an opaque fragment comes out as
// its own colour, so blending them changes no pixel; without it the renderer
// need not read the framebuffer under every fragment.
bool trianglesOpaque(const Scene &scene) {
  const SceneRecords &records = scene.records;
  const DrawList &list = records.drawnTriangles;
  for (std::int32_t k = 1; k <= list.count; ++k)
    if (records.triangles.at[list.numbers[k]].look.paint.alpha != 1)
      return false;
  return true;
}

} // namespace

void drawItems(const Scene &scene, RendererMemory &memory, DrawPass pass) {
  VertexArrays &arrays = memory.vertexArrays;
  // The stencil buffer is never used. Cleared together with the depth, the
  // combined depth and stencil buffer is filled whole, instead of the depth
  // being written around every pixel's stencil bits.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (pass != DrawPass::everything) {
    drawPointsByName(scene, arrays);
    return;
  }
  // Fully fogged items behind everything that shows leave no trace in the
  // frame (see fogged_items.h).
  const FogCut cut = findFogCut(scene);
  const bool opaque = trianglesOpaque(scene);
  if (opaque)
    glDisable(GL_BLEND);
  drawTriangles(scene, arrays, cut);
  // Blending stays on for the rest: smooth lines and points leave partly
  // covered, translucent fragments at their edges.
  if (opaque)
    glEnable(GL_BLEND);
  drawLines(scene, arrays, cut);
  drawPoints(scene, arrays, cut);
}

namespace {

// What is laid over the scene: the colour scheme's legend, then the panels.
void drawOverFrame(const Scene &scene, RendererMemory &memory,
                   const glBasic::ViewState &gl) {
  if (scene.colourScheme != ColourScheme::standard) {
    const double ratio = gl.glTarget.surface->devicePixelRatio();
    paintLegend(memory.legend, scene.colourScheme,
                std::max<std::int32_t>(1, std::int32_t(std::lround(ratio))));
    const OverlayPicture legend = legendPicture(memory.legend, gl.viewport[3]);
    drawPictures(std::span(&legend, 1), gl);
  }
  if (scene.overlays != nullptr)
    drawOverlays(*scene.overlays, gl);
}

} // namespace

bool renderScene(const Scene &scene, RendererMemory &memory,
                 glBasic::ViewState &gl) {
  if (!glBasic::makeContextCurrent(gl))
    return false;
  applyFog(scene);
  // A paused run rebuilds the same scene every tick: when nothing the frame
  // shows has changed and the framebuffer still holds it, the frame on show
  // is already the one this would draw.
  if (frameOnShowMatches(scene, memory, gl))
    return false;
  drawItems(scene, memory, DrawPass::everything);
  drawOverFrame(scene, memory, gl);
  glBasic::swapGlBuffers(gl);
  rememberFrameOnShow(scene, memory, gl);
  return true;
}

void repaintFrame(const Scene &scene, RendererMemory &memory,
                  glBasic::ViewState &gl) {
  if (!glBasic::makeContextCurrent(gl))
    return;
  applyFog(scene);
  // The toolkit may have set its own viewport before a paint; the program's
  // is put back so that the picture matches the matrices the pick uses.
  glViewport(gl.viewport[0], gl.viewport[1], gl.viewport[2], gl.viewport[3]);
  drawItems(scene, memory, DrawPass::everything);
  drawOverFrame(scene, memory, gl);
}

} // namespace ogl
