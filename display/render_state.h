// The render state of the 3-D view, set once at start-up.
#pragma once

#include "display/gl_basic.h"
#include "display/renderer_memory.h"
#include "display/scene_items.h"

namespace ogl {

// The palette, an empty scene, no frame on show, the start-up camera's
// matrices and, with a usable context, blending, depth test, fog, point and
// line sizes and the selection buffer.
void initScene(Scene &scene, RendererMemory &memory, glBasic::ViewState &gl);

} // namespace ogl
