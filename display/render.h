// Render state, drawing and picking of the 3-D view.
#pragma once

#include "display/gl_basic.h"
#include "display/scene_items.h"

namespace ogl {

// Every function that takes the glBasic state makes the view's context
// current itself and does nothing with GL when there is no usable context.
void initScene(SceneState &state, glBasic::ViewState &gl);
// Draws all items and presents the frame; does neither when the frame on
// show was drawn from the same items and state and the surface still holds it.
void drawFrame(SceneState &state, glBasic::ViewState &gl);
// Draws all items again with the program's viewport, without presenting:
// for the view's own paint after a resize or an expose.
void repaintFrame(SceneState &state, glBasic::ViewState &gl);
// Which items a drawing pass draws.
enum class DrawPass {
  // Triangles, lines and points: the frame.
  everything,
  // Points only, each with its name: the pick.
  namedPointsOnly,
};

// A line or triangle that refers to no current item is skipped. Expects the
// context to be current (it is a step of drawFrame and pickAt).
//
// Every primitive of a kind goes between one begin/end pair, except in the
// points-only pass of the pick, which loads each point's name before its own
// pair.
void drawItems(const SceneState &state, DrawPass pass);
// The same picture drawn with one begin/end pair per primitive, as the items
// are listed: the plain form that drawItems must match pixel for pixel.
void drawItemsEachApart(const SceneState &state, DrawPass pass);
void pickAt(SceneState &state, glBasic::ViewState &gl, float cursorX,
            float cursorY, float halfWidth, float halfHeight,
            const Vektor::CoordFrame &camera);
void resolvePick(SceneState &state);
std::int32_t pickedItem(const SceneState &state);

} // namespace ogl
