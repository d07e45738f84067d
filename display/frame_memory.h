// Memory of the frame on show: a paused run rebuilds the same items every
// tick, and a frame that would come out as the one on show is not drawn and
// presented again.
#pragma once

#include "display/gl_basic.h"
#include "display/renderer_memory.h"
#include "display/scene_items.h"

namespace ogl {

// Whether the frame on show was drawn from exactly the scene's current
// items, lists, colour scheme and overlays and the current matrices, viewport
// and fog, and the framebuffer has not been presented or made anew since.
// Expects a usable context; makes it current.
bool frameOnShowMatches(const Scene &scene, const RendererMemory &memory,
                        glBasic::ViewState &gl);
// Records what the frame just presented was drawn from.
void rememberFrameOnShow(const Scene &scene, RendererMemory &memory,
                         glBasic::ViewState &gl);
// Forgets the frame on show, so that the next frame is drawn in full.
void forgetFrameOnShow(RendererMemory &memory);

} // namespace ogl
