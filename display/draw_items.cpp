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
void drawTriangles(SceneState &state, const FogCut &cut) {
  const SceneRecords &records = state.records;
  const DrawList &list = records.drawnTriangles;
  VertexArrays &arrays = state.vertexArrays;
  for (std::int32_t k = 1; k <= list.count; ++k) {
    const SceneTriangle &t = records.triangles.at[list.numbers[k]];
    const ScenePoint *a = referencedPoint(state, t.a);
    const ScenePoint *b = referencedPoint(state, t.b);
    const ScenePoint *c = referencedPoint(state, t.c);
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

void drawLines(SceneState &state, const FogCut &cut) {
  const SceneRecords &records = state.records;
  const DrawList &list = records.drawnLines;
  VertexArrays &arrays = state.vertexArrays;
  for (std::int32_t k = 1; k <= list.count; ++k) {
    const SceneLine &l = records.lines.at[list.numbers[k]];
    const ScenePoint *from = referencedPoint(state, l.from);
    const ScenePoint *to = referencedPoint(state, l.to);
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

void drawPoints(SceneState &state, const FogCut &cut) {
  const SceneRecords &records = state.records;
  const DrawList &list = records.drawnPoints;
  VertexArrays &arrays = state.vertexArrays;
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
void drawPointsByName(SceneState &state) {
  const SceneRecords &records = state.records;
  const DrawList &list = records.drawnPoints;
  VertexArrays &arrays = state.vertexArrays;
  for (std::int32_t k = 1; k <= list.count; ++k)
    appendNamedPoint(arrays, records.points.at[list.numbers[k]]);
  drawNamedPoints(arrays);
}

} // namespace

void applyFog(const SceneState &state) {
  glFogf(GL_FOG_END, state.fogEnd);
  glFogf(GL_FOG_START, state.fogStart);
}

namespace {

// Whether every triangle that will be drawn is opaque. Blended with
// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), an opaque fragment comes out as
// its own colour, so blending them changes no pixel; without it the renderer
// need not read the framebuffer under every fragment.
bool trianglesOpaque(const SceneState &state) {
  const SceneRecords &records = state.records;
  const DrawList &list = records.drawnTriangles;
  for (std::int32_t k = 1; k <= list.count; ++k)
    if (records.triangles.at[list.numbers[k]].look.paint.alpha != 1)
      return false;
  return true;
}

} // namespace

void drawItems(SceneState &state, DrawPass pass) {
  // The stencil buffer is never used. Cleared together with the depth, the
  // combined depth and stencil buffer is filled whole, instead of the depth
  // being written around every pixel's stencil bits.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (pass != DrawPass::everything) {
    drawPointsByName(state);
    return;
  }
  // Fully fogged items behind everything that shows leave no trace in the
  // frame (see fogged_items.h).
  const FogCut cut = findFogCut(state);
  const bool opaque = trianglesOpaque(state);
  if (opaque)
    glDisable(GL_BLEND);
  drawTriangles(state, cut);
  // Blending stays on for the rest: smooth lines and points leave partly
  // covered, translucent fragments at their edges.
  if (opaque)
    glEnable(GL_BLEND);
  drawLines(state, cut);
  drawPoints(state, cut);
}

namespace {

// What is laid over the scene: the colour scheme's legend, then the panels.
void drawOverFrame(SceneState &state, const glBasic::ViewState &gl) {
  if (state.colourScheme != ColourScheme::standard) {
    const double ratio = gl.glTarget.surface->devicePixelRatio();
    paintLegend(state.legend, state.colourScheme,
                std::max<std::int32_t>(1, std::int32_t(std::lround(ratio))));
    const OverlayPicture legend = legendPicture(state.legend, gl.viewport[3]);
    drawPictures(std::span(&legend, 1), gl);
  }
  if (state.overlays != nullptr)
    drawOverlays(*state.overlays, gl);
}

} // namespace

bool renderScene(SceneState &state, glBasic::ViewState &gl) {
  if (!glBasic::makeContextCurrent(gl))
    return false;
  applyFog(state);
  // A paused run rebuilds the same scene every tick: when nothing the frame
  // shows has changed and the framebuffer still holds it, the frame on show
  // is already the one this would draw.
  if (frameOnShowMatches(state, gl))
    return false;
  drawItems(state, DrawPass::everything);
  drawOverFrame(state, gl);
  glBasic::swapGlBuffers(gl);
  rememberFrameOnShow(state, gl);
  return true;
}

void repaintFrame(SceneState &state, glBasic::ViewState &gl) {
  if (!glBasic::makeContextCurrent(gl))
    return;
  applyFog(state);
  // The toolkit may have set its own viewport before a paint; the program's
  // is put back so that the picture matches the matrices the pick uses.
  glViewport(gl.viewport[0], gl.viewport[1], gl.viewport[2], gl.viewport[3]);
  drawItems(state, DrawPass::everything);
  drawOverFrame(state, gl);
}

} // namespace ogl
