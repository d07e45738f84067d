// The 24 colours of the scene items.
#pragma once

#include "display/scene_items.h"

namespace ogl {

// Entries 1..8 opaque, 9..16 at alpha 0.4, 17..24 at alpha 0.1; entries 0
// and 25 are (0, 0, 0, 0).
void fillPalette(Scene &scene);

} // namespace ogl
