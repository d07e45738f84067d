// Drawing the 3-D view's scene into its context.
#pragma once

#include "display/gl_basic.h"
#include "display/renderer_memory.h"
#include "display/scene_items.h"

namespace ogl {

// Which records a drawing pass draws.
enum class DrawPass {
  // Triangles, lines and points: the frame.
  everything,
  // Points only, each with its name: the pick.
  namedPointsOnly,
};

// Both make the view's context current themselves and do nothing without a
// usable context; both apply the scene's fog first.
//
// Draws the scene and presents the frame; does neither when the frame on
// show was drawn from the same records and state and the surface still
// holds it. Returns whether a frame was drawn and presented.
bool renderScene(const Scene &scene, RendererMemory &memory,
                 glBasic::ViewState &gl);
// Draws the scene again with the program's viewport, without presenting:
// for the view's own paint after a resize or an expose.
void repaintFrame(const Scene &scene, RendererMemory &memory,
                  glBasic::ViewState &gl);

// A line or triangle that names no current point is skipped. Expects the
// context to be current (it is a step of renderScene and pickAt).
//
// Every primitive of a kind is drawn from the renderer's vertex arrays in one
// call, except in the points-only pass of the pick, which loads each point's
// name before its own call.
void drawItems(const Scene &scene, RendererMemory &memory, DrawPass pass);

// Sets the renderer's fog range to the scene's. Expects the context to be
// current.
void applyFog(const Scene &scene);

} // namespace ogl
