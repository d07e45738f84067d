#include "display/render.h"

#include <GL/gl.h>

#include <cmath>

namespace ogl {

namespace {

// The item number a line or triangle keeps in a coordinate, or 0 when it
// does not name a current item: such a primitive is not drawn.
std::int32_t referencedItem(const State &state, float stored) {
  const auto n = static_cast<std::int32_t>(std::nearbyint(stored));
  return n >= 1 && n <= state.oglItemCount ? n : 0;
}

void colourOf(const OglItem &item) {
  glColor4f(item.red, item.green, item.blue, item.alpha);
}

void vertexOf(const OglItem &item) { glVertex3f(item.x, item.y, item.z); }

void drawTriangles(const State &state) {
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

void drawLines(const State &state) {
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

void drawPoints(const State &state) {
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

} // namespace

void drawItems(const State &state, std::int16_t all) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (all == -1) {
    drawTriangles(state);
    drawLines(state);
  }
  drawPoints(state);
}

void drawFrame(State &state, glBasic::State &gl) {
  if (!gl.glContext || gl.glTarget.hDC == nullptr)
    return;
  gl.glTarget.hDC->makeCurrent();
  drawItems(state, -1);
  glBasic::swapGlBuffers(gl);
}

void repaintFrame(State &state, glBasic::State &gl) {
  if (!gl.glContext || gl.glTarget.hDC == nullptr)
    return;
  gl.glTarget.hDC->makeCurrent();
  // Qt sets its own viewport before a paint; the program's is put back so
  // that the picture matches the matrices the pick uses.
  glViewport(gl.viewport[0], gl.viewport[1], gl.viewport[2], gl.viewport[3]);
  drawItems(state, -1);
}

} // namespace ogl
