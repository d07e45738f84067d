// A line drawn over the 3-D frame on show, the way a plain picture box draws
// over whatever it shows: in the view's foreground black, one pixel wide, in
// front of everything. It lasts until the next frame is drawn.
#pragma once

#include "display/gl_basic.h"

namespace ogl {

// From (x1, y1) to (x2, y2), in logical pixels from the top-left corner of
// the view; the framebuffer is then presented. Does nothing without a usable
// context.
void drawLineOverFrame(glBasic::ViewState &gl, float x1, float y1, float x2,
                       float y2);

} // namespace ogl
