// Turns the simulation state into scene items and draws them.
#pragma once

#include "display/gl_basic.h"
#include "display/scene_items.h"
#include "simulation/state.h"

namespace ogl {

void buildScene(SceneState &state, glBasic::ViewState &gl,
                const physik::SimulationState &sim);
void renderScene(SceneState &state, glBasic::ViewState &gl);

} // namespace ogl
