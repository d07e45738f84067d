#include "display/frame_memory.h"

#include "display/frame_overlay.h"

#include <GL/gl.h>

#include <algorithm>

namespace ogl {

namespace {

// The state a frame is drawn with that the program may change between
// frames; the rest of the render state is set once at start-up.
struct DrawingState {
  std::array<double, 16> modelview{};
  std::array<double, 16> projection{};
  std::array<std::int32_t, 4> viewport{};
  float fogStart = 0;
  float fogEnd = 0;
};

// Read from the renderer itself, so that a change made by any hand counts.
DrawingState currentDrawingState() {
  DrawingState now;
  glGetDoublev(GL_MODELVIEW_MATRIX, now.modelview.data());
  glGetDoublev(GL_PROJECTION_MATRIX, now.projection.data());
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  std::copy(viewport, viewport + 4, now.viewport.begin());
  glGetFloatv(GL_FOG_START, &now.fogStart);
  glGetFloatv(GL_FOG_END, &now.fogEnd);
  return now;
}

template <class Table>
bool sameEntries(const Table &a, const Table &b, std::int32_t count) {
  return std::equal(a.begin(), a.begin() + count + 1, b.begin());
}

std::uint64_t overlayVersion(const SceneState &state) {
  return state.overlays != nullptr && state.overlays->count > 0
             ? state.overlays->version
             : 0;
}

} // namespace

bool frameOnShowMatches(const SceneState &state, glBasic::ViewState &gl) {
  const FrameOnShow &shown = state.frameOnShow;
  if (!shown.held || shown.itemCount != state.oglItemCount ||
      shown.overlayVersion != overlayVersion(state))
    return false;
  // 0: the surface cannot tell whether it still holds the frame.
  const auto framebuffer = gl.glTarget.surface->framebufferState();
  if (framebuffer == 0 || framebuffer != shown.framebufferState)
    return false;
  for (int kind = 0; kind < 4; ++kind) {
    const auto &lists = state.itemsByKind[kind];
    if (lists[0] != shown.itemsByKind[kind][0] ||
        !sameEntries(lists, shown.itemsByKind[kind], lists[0]))
      return false;
  }
  if (!sameEntries(state.oglItems, shown.items, state.oglItemCount))
    return false;
  gl.glTarget.surface->makeCurrent();
  const DrawingState now = currentDrawingState();
  return now.modelview == shown.modelview &&
         now.projection == shown.projection && now.viewport == shown.viewport &&
         now.fogStart == shown.fogStart && now.fogEnd == shown.fogEnd;
}

void rememberFrameOnShow(SceneState &state, glBasic::ViewState &gl) {
  FrameOnShow &shown = state.frameOnShow;
  shown.framebufferState = gl.glTarget.surface->framebufferState();
  shown.itemCount = state.oglItemCount;
  std::copy(state.oglItems.begin(),
            state.oglItems.begin() + state.oglItemCount + 1,
            shown.items.begin());
  for (int kind = 0; kind < 4; ++kind) {
    const auto &list = state.itemsByKind[kind];
    std::copy(list.begin(), list.begin() + list[0] + 1,
              shown.itemsByKind[kind].begin());
  }
  const DrawingState now = currentDrawingState();
  shown.modelview = now.modelview;
  shown.projection = now.projection;
  shown.viewport = now.viewport;
  shown.fogStart = now.fogStart;
  shown.fogEnd = now.fogEnd;
  shown.overlayVersion = overlayVersion(state);
  shown.held = true;
}

void forgetFrameOnShow(SceneState &state) { state.frameOnShow.held = false; }

} // namespace ogl
