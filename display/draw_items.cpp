#include "display/draw_items.h"

#include "display/fogged_items.h"

#include "display/frame_memory.h"
#include "display/frame_overlay.h"

#include <GL/gl.h>

namespace ogl {

namespace {

void colourOf(const ItemLook &look) {
  glColor4f(look.paint.red, look.paint.green, look.paint.blue,
            look.paint.alpha);
}

void vertexOf(const ScenePoint &point) {
  glVertex3f(point.position.x, point.position.y, point.position.z);
}

// Every primitive of a kind between one begin/end pair: the colour (and for
// triangles the normal) goes with each vertex, so every vertex is drawn with
// the same current values as when each primitive had its own pair, and the
// primitives are rasterised in the same order. Names matter only to the
// pick, which draws points alone and one at a time.
void drawTriangles(const SceneState &state, const FogCut &cut) {
  const SceneRecords &records = state.records;
  const DrawList &list = records.drawnTriangles;
  glBegin(GL_TRIANGLES);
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
    colourOf(t.look);
    const Vektor::Vector3 &normal = a->normal;
    for (const ScenePoint *corner : {a, b, c}) {
      glNormal3f(normal.x, normal.y, normal.z);
      vertexOf(*corner);
    }
  }
  glEnd();
}

void drawLines(const SceneState &state, const FogCut &cut) {
  const SceneRecords &records = state.records;
  const DrawList &list = records.drawnLines;
  glBegin(GL_LINES);
  for (std::int32_t k = 1; k <= list.count; ++k) {
    const SceneLine &l = records.lines.at[list.numbers[k]];
    const ScenePoint *from = referencedPoint(state, l.from);
    const ScenePoint *to = referencedPoint(state, l.to);
    if (from == nullptr || to == nullptr)
      continue;
    const ScenePoint *ends[2] = {from, to};
    if (leftOutInFog(cut, ends, 2))
      continue;
    colourOf(l.look);
    vertexOf(*from);
    vertexOf(*to);
  }
  glEnd();
}

void drawPoints(const SceneState &state, const FogCut &cut) {
  const SceneRecords &records = state.records;
  const DrawList &list = records.drawnPoints;
  glBegin(GL_POINTS);
  for (std::int32_t k = 1; k <= list.count; ++k) {
    const ScenePoint &p = records.points.at[list.numbers[k]];
    const ScenePoint *point[1] = {&p};
    if (leftOutInFog(cut, point, 1))
      continue;
    colourOf(p.look);
    vertexOf(p);
  }
  glEnd();
}

} // namespace

// The pick tells the points apart by name, and a name can only be loaded
// outside a begin/end pair: one pair per point.
void drawNamedPoints(const SceneState &state) {
  const SceneRecords &records = state.records;
  const DrawList &list = records.drawnPoints;
  for (std::int32_t k = 1; k <= list.count; ++k) {
    const ScenePoint &p = records.points.at[list.numbers[k]];
    glLoadName(static_cast<GLuint>(p.look.name));
    colourOf(p.look);
    glBegin(GL_POINTS);
    vertexOf(p);
    glEnd();
  }
}

void applyFog(const SceneState &state) {
  glFogf(GL_FOG_END, state.fogEnd);
  glFogf(GL_FOG_START, state.fogStart);
}

const ScenePoint *referencedPoint(const SceneState &state, std::int32_t n) {
  const RecordTable<ScenePoint> &points = state.records.points;
  return n >= 1 && n <= points.count ? &points.at[n] : nullptr;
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

void drawItems(const SceneState &state, DrawPass pass) {
  // The stencil buffer is never used. Cleared together with the depth, the
  // combined depth and stencil buffer is filled whole, instead of the depth
  // being written around every pixel's stencil bits.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (pass != DrawPass::everything) {
    drawNamedPoints(state);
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

void renderScene(SceneState &state, glBasic::ViewState &gl) {
  if (!glBasic::makeContextCurrent(gl))
    return;
  applyFog(state);
  // A paused run rebuilds the same scene every tick: when nothing the frame
  // shows has changed and the framebuffer still holds it, the frame on show
  // is already the one this would draw.
  if (frameOnShowMatches(state, gl))
    return;
  drawItems(state, DrawPass::everything);
  if (state.overlays != nullptr)
    drawOverlays(*state.overlays, gl);
  glBasic::swapGlBuffers(gl);
  rememberFrameOnShow(state, gl);
}

void repaintFrame(SceneState &state, glBasic::ViewState &gl) {
  if (!glBasic::makeContextCurrent(gl))
    return;
  applyFog(state);
  // The toolkit may have set its own viewport before a paint; the program's
  // is put back so that the picture matches the matrices the pick uses.
  glViewport(gl.viewport[0], gl.viewport[1], gl.viewport[2], gl.viewport[3]);
  drawItems(state, DrawPass::everything);
  if (state.overlays != nullptr)
    drawOverlays(*state.overlays, gl);
}

} // namespace ogl
