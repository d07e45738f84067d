/*
 * Tells whether the scene would come out as the frame already presented, so that drawing it again
 * can be skipped. rememberFrameOnShow stores the scene's records, colour scheme, overlay version
 * and GL state in memory.frameOnShow; frameOnShowMatches compares the present ones with them, and
 * forgetFrameOnShow makes the next comparison fail. Remembering has to follow the present, because
 * presenting changes the surface's framebuffer number and one taken earlier would no longer match.
 */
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

template <class Record>
bool sameRecords(const RecordTable<Record> &a, const RecordTable<Record> &b) {
  // Entries are used from 1 on, so with a count of 3, entries 1 to 3 are compared and entry 0 is
  // not. Whatever lies beyond the count plays no part.
  return a.count == b.count &&
         std::equal(a.at.begin() + 1, a.at.begin() + a.count + 1,
                    b.at.begin() + 1);
}

bool sameList(const DrawList &a, const DrawList &b) {
  return a.count == b.count &&
         std::equal(a.numbers.begin() + 1, a.numbers.begin() + a.count + 1,
                    b.numbers.begin() + 1);
}

bool sameRecords(const SceneRecords &a, const SceneRecords &b) {
  // The draw lists count as well as the tables, because blended items drawn in another order can
  // give another picture.
  return sameList(a.drawnPoints, b.drawnPoints) &&
         sameList(a.drawnLines, b.drawnLines) &&
         sameList(a.drawnTriangles, b.drawnTriangles) &&
         sameRecords(a.points, b.points) && sameRecords(a.lines, b.lines) &&
         sameRecords(a.triangles, b.triangles);
}

template <class Record>
void copyRecords(const RecordTable<Record> &from, RecordTable<Record> &to) {
  to.count = from.count;
  // Nothing is resized here: the target must already have room for entries 1 to count. Older
  // entries past the count stay, and the comparison ignores them.
  std::copy(from.at.begin() + 1, from.at.begin() + from.count + 1,
            to.at.begin() + 1);
}

void copyList(const DrawList &from, DrawList &to) {
  to.count = from.count;
  std::copy(from.numbers.begin() + 1, from.numbers.begin() + from.count + 1,
            to.numbers.begin() + 1);
}

void copyRecords(const SceneRecords &from, SceneRecords &to) {
  copyRecords(from.points, to.points);
  copyRecords(from.lines, to.lines);
  copyRecords(from.triangles, to.triangles);
  copyList(from.drawnPoints, to.drawnPoints);
  copyList(from.drawnLines, to.drawnLines);
  copyList(from.drawnTriangles, to.drawnTriangles);
}

// No overlays and an empty set both give 0, so a version change while no picture is shown causes
// no redraw.
std::uint64_t overlayVersion(const Scene &scene) {
  return scene.overlays != nullptr && scene.overlays->count > 0
             ? scene.overlays->version
             : 0;
}

} // namespace

bool frameOnShowMatches(const Scene &scene, const RendererMemory &memory,
                        glBasic::ViewState &gl) {
  const FrameOnShow &shown = memory.frameOnShow;
  if (!shown.held || shown.overlayVersion != overlayVersion(scene) ||
      shown.colourScheme != scene.colourScheme)
    return false;
  // 0: the surface cannot tell whether it still holds the frame.
  const auto framebuffer = gl.glTarget.surface->framebufferState();
  if (framebuffer == 0 || framebuffer != shown.framebufferState)
    return false;
  if (!sameRecords(scene.records, shown.records))
    return false;
  // Only the GL queries need the context, so they come last; an earlier false leaves whichever
  // context was current.
  gl.glTarget.surface->makeCurrent();
  const DrawingState now = currentDrawingState();
  return now.modelview == shown.modelview &&
         now.projection == shown.projection && now.viewport == shown.viewport &&
         now.fogStart == shown.fogStart && now.fogEnd == shown.fogEnd;
}

void rememberFrameOnShow(const Scene &scene, RendererMemory &memory,
                         glBasic::ViewState &gl) {
  FrameOnShow &shown = memory.frameOnShow;
  shown.framebufferState = gl.glTarget.surface->framebufferState();
  copyRecords(scene.records, shown.records);
  // Queries whichever context is current, so the view's own must still be current from the
  // drawing.
  const DrawingState now = currentDrawingState();
  shown.modelview = now.modelview;
  shown.projection = now.projection;
  shown.viewport = now.viewport;
  shown.fogStart = now.fogStart;
  shown.fogEnd = now.fogEnd;
  shown.colourScheme = scene.colourScheme;
  shown.overlayVersion = overlayVersion(scene);
  shown.held = true;
}

void forgetFrameOnShow(RendererMemory &memory) {
  // The stored records stay; held alone is enough, as the comparison tests it first.
  memory.frameOnShow.held = false;
}

} // namespace ogl
