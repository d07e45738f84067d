// Turns the simulation state into scene items and draws them.
#pragma once

#include "display/gl_basic.h"
#include "display/scene_items.h"
#include "simulation/state.h"

namespace ogl {

void buildScene(State &state, glBasic::State &gl, const physik::State &sim);
void renderScene(State &state, glBasic::State &gl);

} // namespace ogl
