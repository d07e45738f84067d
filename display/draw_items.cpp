#include "display/render.h"

#include "display/frame_memory.h"
#include "display/frame_overlay.h"

#include <GL/gl.h>

#include <cmath>

namespace ogl {

namespace {

// The item number a line or triangle keeps in a coordinate, or 0 when it
// does not name a current item: such a primitive is not drawn.
std::int32_t referencedItem(const SceneState &state, float stored) {
  const auto n = static_cast<std::int32_t>(std::nearbyint(stored));
  return n >= 1 && n <= state.oglItemCount ? n : 0;
}

void colourOf(const OglItem &item) {
  glColor4f(item.red, item.green, item.blue, item.alpha);
}

void vertexOf(const OglItem &item) { glVertex3f(item.x, item.y, item.z); }

// Every primitive of a kind between one begin/end pair: the colour (and for
// triangles the normal) goes with each vertex, so every vertex is drawn with
// the same current values as when each primitive had its own pair, and the
// primitives are rasterised in the same order. Names matter only to the
// pick, which draws points alone and one at a time.
void drawTriangles(const SceneState &state) {
  const auto &list = state.itemsByKind[triangleKind];
  glBegin(GL_TRIANGLES);
  for (std::int32_t k = 1; k <= list[0]; ++k) {
    const OglItem &t = state.oglItems[list[k]];
    const std::int32_t a = referencedItem(state, t.x);
    const std::int32_t b = referencedItem(state, t.y);
    const std::int32_t c = referencedItem(state, t.z);
    if (a == 0 || b == 0 || c == 0)
      continue;
    colourOf(t);
    const Vektor::Vector3 &normal = state.oglItems[a].normal;
    for (const std::int32_t corner : {a, b, c}) {
      glNormal3f(normal.x, normal.y, normal.z);
      vertexOf(state.oglItems[corner]);
    }
  }
  glEnd();
}

void drawLines(const SceneState &state) {
  const auto &list = state.itemsByKind[lineKind];
  glBegin(GL_LINES);
  for (std::int32_t k = 1; k <= list[0]; ++k) {
    const OglItem &l = state.oglItems[list[k]];
    const std::int32_t a = referencedItem(state, l.x);
    const std::int32_t b = referencedItem(state, l.y);
    if (a == 0 || b == 0)
      continue;
    colourOf(l);
    vertexOf(state.oglItems[a]);
    vertexOf(state.oglItems[b]);
  }
  glEnd();
}

void drawPoints(const SceneState &state) {
  const auto &list = state.itemsByKind[pointKind];
  glBegin(GL_POINTS);
  for (std::int32_t k = 1; k <= list[0]; ++k) {
    const OglItem &p = state.oglItems[list[k]];
    colourOf(p);
    vertexOf(p);
  }
  glEnd();
}

// The pick tells the points apart by name, and a name can only be loaded
// outside a begin/end pair: one pair per point.
void drawNamedPoints(const SceneState &state) {
  const auto &list = state.itemsByKind[pointKind];
  for (std::int32_t k = 1; k <= list[0]; ++k) {
    const OglItem &p = state.oglItems[list[k]];
    glLoadName(static_cast<GLuint>(p.name));
    colourOf(p);
    glBegin(GL_POINTS);
    vertexOf(p);
    glEnd();
  }
}

void drawTrianglesEachApart(const SceneState &state) {
  const auto &list = state.itemsByKind[triangleKind];
  for (std::int32_t k = 1; k <= list[0]; ++k) {
    const OglItem &t = state.oglItems[list[k]];
    const std::int32_t a = referencedItem(state, t.x);
    const std::int32_t b = referencedItem(state, t.y);
    const std::int32_t c = referencedItem(state, t.z);
    if (a == 0 || b == 0 || c == 0)
      continue;
    glLoadName(static_cast<GLuint>(t.name));
    colourOf(t);
    const Vektor::Vector3 &normal = state.oglItems[a].normal;
    glBegin(GL_TRIANGLES);
    for (const std::int32_t corner : {a, b, c}) {
      glNormal3f(normal.x, normal.y, normal.z);
      vertexOf(state.oglItems[corner]);
    }
    glEnd();
  }
}

void drawLinesEachApart(const SceneState &state) {
  const auto &list = state.itemsByKind[lineKind];
  for (std::int32_t k = 1; k <= list[0]; ++k) {
    const OglItem &l = state.oglItems[list[k]];
    const std::int32_t a = referencedItem(state, l.x);
    const std::int32_t b = referencedItem(state, l.y);
    if (a == 0 || b == 0)
      continue;
    colourOf(l);
    glBegin(GL_LINES);
    vertexOf(state.oglItems[a]);
    vertexOf(state.oglItems[b]);
    glEnd();
  }
}

} // namespace

void drawItems(const SceneState &state, DrawPass pass) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (pass != DrawPass::everything) {
    drawNamedPoints(state);
    return;
  }
  drawTriangles(state);
  drawLines(state);
  drawPoints(state);
}

void drawItemsEachApart(const SceneState &state, DrawPass pass) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (pass == DrawPass::everything) {
    drawTrianglesEachApart(state);
    drawLinesEachApart(state);
  }
  drawNamedPoints(state);
}

void drawFrame(SceneState &state, glBasic::ViewState &gl) {
  if (!gl.hasContext || gl.glTarget.surface == nullptr)
    return;
  // A paused run rebuilds the same items every tick: when nothing the frame
  // shows has changed and the framebuffer still holds it, the frame on show
  // is already the one this would draw.
  if (frameOnShowMatches(state, gl))
    return;
  gl.glTarget.surface->makeCurrent();
  drawItems(state, DrawPass::everything);
  if (state.overlays != nullptr)
    drawOverlays(*state.overlays, gl);
  glBasic::swapGlBuffers(gl);
  rememberFrameOnShow(state, gl);
}

void repaintFrame(SceneState &state, glBasic::ViewState &gl) {
  if (!gl.hasContext || gl.glTarget.surface == nullptr)
    return;
  gl.glTarget.surface->makeCurrent();
  // The toolkit may have set its own viewport before a paint; the program's
  // is put back so that the picture matches the matrices the pick uses.
  glViewport(gl.viewport[0], gl.viewport[1], gl.viewport[2], gl.viewport[3]);
  drawItems(state, DrawPass::everything);
  if (state.overlays != nullptr)
    drawOverlays(*state.overlays, gl);
}

} // namespace ogl
