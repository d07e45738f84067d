// Removal of a particle from the window, with the particle numbers the
// window holds (the selection and the last pick) kept on their particles.
#pragma once

#include "display/scene_items.h"
#include "flatview/flat_view.h"
#include "simulation/state.h"

#include <cstdint>

// Removes particle `index` (0 or a number outside the live range removes
// nothing) and moves `selectedParticle` and `pickedName` with the
// renumbering.
void removeParticleKeepingNumbers(physik::SimulationState &sim, int index,
                                  std::int32_t &selectedParticle,
                                  std::int32_t &pickedName);

// The same, and the scene's points and the flat view's points keep naming
// their particles as well: the pick of a tick that does not rebuild the
// scene (the flat view's) looks among the points of the last build, and must
// not find a number that has moved on or gone. The removed particle's point
// is named 0, which no pick finds.
void removeParticleKeepingNumbers(physik::SimulationState &sim, int index,
                                  std::int32_t &selectedParticle,
                                  ogl::SceneState &scene,
                                  flatview::FlatView &flat);
