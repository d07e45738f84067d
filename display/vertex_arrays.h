// Drawing from the renderer's client-side vertex arrays (OpenGL 1.1): every
// frame and every pick. Once a context has drawn vertices given between
// begin/end in selection mode, Mesa keeps every such vertex of that context,
// those of ordinary frames too, for as long as the context lives: a view that
// drew and picked so every tick would grow by megabytes a second. Vertices
// drawn from arrays are kept neither way.
#pragma once

#include "display/renderer_memory.h"
#include "display/scene_items.h"

namespace ogl {

enum class ArrayPrimitive { points, lines, triangles };

inline void appendVertex(VertexArrays &arrays, const ScenePoint &point,
                         const Rgba &paint) {
  arrays.vertices[static_cast<std::size_t>(arrays.count++)] = {
      point.position, {paint.red, paint.green, paint.blue, paint.alpha}};
}

// A point of the pick, with the name its hit is reported under.
inline void appendNamedPoint(VertexArrays &arrays, const ScenePoint &point) {
  arrays.names[static_cast<std::size_t>(arrays.count)] = point.look.name;
  appendVertex(arrays, point, point.look.paint);
}

// Both expect the context to be current, draw the vertices in the order they
// were appended and empty the arrays.
//
// All vertices as primitives of one kind, each vertex with its own colour.
void drawVertices(VertexArrays &arrays, ArrayPrimitive kind);
// Each vertex as a point of its own after loading its name (the pick's pass:
// a name can only change between draws).
void drawNamedPoints(VertexArrays &arrays);

} // namespace ogl
