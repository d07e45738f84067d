// The views' side of a particle's removal: the run keeps its own numbers
// (the selection and the pick) on their particles; the views' points follow
// here.
#pragma once

#include "display/scene_items.h"
#include "flatview/flat_view.h"

#include <cstdint>

// After particle `removed` of `countBefore` has gone: the scene's points and
// the flat view's points keep naming their particles. The pick of a tick
// that does not rebuild the scene (the flat view's) looks among the points
// of the last build, and must not find a number that has moved on or gone.
// The removed particle's point is named 0, which no pick finds.
void renumberViewPoints(ogl::Scene &scene, flatview::FlatView &flat,
                        std::int32_t removed, std::int32_t countBefore);
