#include "display/vertex_arrays.h"

#include <GL/gl.h>

#include <cstddef>
#include <type_traits>

namespace ogl {

namespace {

static_assert(std::is_standard_layout_v<ArrayVertex>);
static_assert(sizeof(Vektor::Vector3) == 3 * sizeof(GLfloat));
static_assert(sizeof(ArrayVertex) == 7 * sizeof(GLfloat));
constexpr GLsizei stride = sizeof(ArrayVertex);

GLenum modeOf(ArrayPrimitive kind) {
  switch (kind) {
  case ArrayPrimitive::points:
    return GL_POINTS;
  case ArrayPrimitive::lines:
    return GL_LINES;
  case ArrayPrimitive::triangles:
    return GL_TRIANGLES;
  }
  return GL_POINTS;
}

// Lighting is off, so the normal reaches no pixel and has no array. The
// renderer reads the arrays while each draw call runs, so they may be filled
// anew as soon as it returns.
void bindArrays(const VertexArrays &arrays) {
  const ArrayVertex *first = arrays.vertices.data();
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, stride, &first->position);
  glColorPointer(4, GL_FLOAT, stride, first->colour.data());
}

void unbindArrays() {
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace

void drawVertices(VertexArrays &arrays, ArrayPrimitive kind) {
  if (arrays.count > 0) {
    bindArrays(arrays);
    glDrawArrays(modeOf(kind), 0, arrays.count);
    unbindArrays();
  }
  arrays.count = 0;
}

void drawNamedPoints(VertexArrays &arrays) {
  bindArrays(arrays);
  for (std::int32_t k = 0; k < arrays.count; ++k) {
    glLoadName(static_cast<GLuint>(arrays.names[static_cast<std::size_t>(k)]));
    glDrawArrays(GL_POINTS, k, 1);
  }
  unbindArrays();
  arrays.count = 0;
}

} // namespace ogl
