// The pick: which point of the scene lies under the pointer.
#pragma once

#include "display/gl_basic.h"
#include "display/renderer_memory.h"
#include "display/scene_items.h"

namespace ogl {

// Draws the scene's points in selection mode, clipped to the pyramid over
// the rectangle of half-sizes halfWidth, halfHeight about the cursor
// (logical pixels). Nothing without a usable context.
// The hits go to the memory's selection buffer and hitCount.
void pickAt(const Scene &scene, RendererMemory &memory, glBasic::ViewState &gl,
            float cursorX, float cursorY, float halfWidth, float halfHeight,
            const Vektor::CoordFrame &camera);
// The nearest named hit of the last pick becomes pickedName (0: none), which
// pickedItem reads.
void resolvePick(RendererMemory &memory);

} // namespace ogl
