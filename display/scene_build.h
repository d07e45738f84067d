// Turns the simulation state into the 3-D view's scene: coloured points,
// lines and triangles and the fog range. No GL call: the frame is drawn from
// the scene afterwards.
#pragma once

#include "display/scene_items.h"
#include "simulation/state.h"
#include "vector/vector3.h"

namespace ogl {

// Half the side of a pinned particle's square, in world units (a spring at
// rest is 45 long).
inline constexpr float pinMarkerHalfSide = 6;

// `camera` is the camera frame the fog's depths are measured in; the
// particle `pointed` (0: none) and its springs to higher numbers are drawn
// red. After the particles, springs and triangles come a square facing the
// camera about each pinned particle and the pull's line from its particle to
// its anchor: without pins and pull the records are exactly those of a
// state that knows neither.
void buildScene(Scene &scene, const Vektor::CoordFrame &camera,
                const physik::SimulationState &sim, std::int32_t pointed);

// The colours of the next build. A frame with another scheme than the one
// on show is drawn in full.
void setColourScheme(Scene &scene, ColourScheme scheme);

} // namespace ogl
