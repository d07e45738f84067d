// Turns the simulation state into the 3-D view's scene: coloured points,
// lines and triangles and the fog range. No GL call: the frame is drawn from
// the scene afterwards.
#pragma once

#include "display/scene_items.h"
#include "simulation/state.h"
#include "vector/vector3.h"

namespace ogl {

// `camera` is the camera frame the fog's depths are measured in; the
// particle `pointed` (0: none) and its springs to higher numbers are drawn
// red.
void buildScene(SceneState &state, const Vektor::CoordFrame &camera,
                const physik::SimulationState &sim, std::int32_t pointed);

// The colours of the next build; the next frame is drawn in full.
void setColourScheme(SceneState &state, ColourScheme scheme);

} // namespace ogl
