// Render state, drawing and picking of the 3-D view.
#pragma once

#include "display/gl_basic.h"
#include "display/scene_items.h"

namespace ogl {

void initScene(State &state, glBasic::State &gl);
void drawFrame(State &state, glBasic::State &gl);
// all == -1: triangles, lines and points; any other value: points only.
void drawItems(const State &state, std::int16_t all);
void pickAt(State &state, glBasic::State &gl, float cursorX, float cursorY,
            float halfWidth, float halfHeight,
            const Vektor::CoordFrame &camera);
void resolvePick(State &state);
std::int32_t pickedItem(const State &state);

} // namespace ogl
