// The render state of the 3-D view, set once at start-up.
#pragma once

#include "display/gl_basic.h"
#include "display/scene_items.h"

namespace ogl {

// The palette, an empty scene, the start-up camera's matrices and, with a
// usable context, blending, depth test, fog, point and line sizes and the
// selection buffer.
void initScene(SceneState &state, glBasic::ViewState &gl);

} // namespace ogl
