// The plain way to draw the 3-D view's scene, kept only to compare against:
// one begin/end pair per primitive, in the order the records are listed.
// The program's own drawing (ogl::drawItems, from vertex arrays) must match
// it pixel for pixel. Immediate mode stays here: with a pick in the same
// context it makes Mesa keep every vertex, which a test's few frames bear.
#pragma once

#include "display/draw_items.h"
#include "display/scene_items.h"

namespace testsupport {

// Expects the context to be current.
void drawItemsEachApart(const ogl::Scene &scene, ogl::DrawPass pass);

} // namespace testsupport
