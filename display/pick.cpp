#include "display/pick.h"

#include "display/draw_items.h"

#include <GL/gl.h>

namespace ogl {

void pickAt(const Scene &scene, RendererMemory &memory, glBasic::ViewState &gl,
            float cursorX, float cursorY, float halfWidth, float halfHeight,
            const Vektor::CoordFrame &camera) {
  using Vektor::Vector3;
  if (!glBasic::makeContextCurrent(gl))
    return;

  // Above, left of, below and right of the cursor, at window depth 0.1; the
  // plane through the eye and each of them, parallel to the matching screen
  // axis, bounds the pyramid over the pick rectangle.
  const double x = cursorX, y = cursorY;
  const Vector3 corners[4] = {
      {cursorX, static_cast<float>(y - halfHeight), 0.1f},
      {static_cast<float>(x - halfWidth), cursorY, 0.1f},
      {cursorX, static_cast<float>(y + halfHeight), 0.1f},
      {static_cast<float>(x + halfWidth), cursorY, 0.1f}};
  const Vector3 axes[4] = {camera.ex, camera.ey,
                           Vektor::negateVector(camera.ex),
                           Vektor::negateVector(camera.ey)};
  for (int k = 0; k < 4; ++k) {
    const Vector3 p = glBasic::unprojectPoint(gl, corners[k]);
    const Vector3 n = Vektor::normalizeVector(
        Vektor::crossProduct(Vektor::vectorFromTo(camera.origin, p), axes[k]));
    const GLdouble plane[4] = {n.x, n.y, n.z,
                               -static_cast<double>(Vektor::dotProduct(p, n))};
    glClipPlane(GL_CLIP_PLANE0 + k, plane);
  }
  for (int k = 0; k < 4; ++k)
    glEnable(GL_CLIP_PLANE0 + k);

  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0xFFFFFFFFu);
  drawItems(scene, memory, DrawPass::namedPointsOnly);
  memory.hitCount = glRenderMode(GL_RENDER);

  for (int k = 0; k < 4; ++k)
    glDisable(GL_CLIP_PLANE0 + k);
}

void resolvePick(RendererMemory &memory) {
  memory.pickedName = 0;
  // Depths are unsigned, 0 at the near plane; a later record wins only when
  // strictly nearer, so of equally deep hits the first drawn wins.
  bool found = false;
  std::uint32_t best = 0;
  const std::int32_t records = memory.hitCount;
  for (std::int32_t r = 1; r <= records && 4 * r <= selectBufferSize; ++r) {
    const std::uint32_t zMin = memory.selectBuffer[4 * r - 3];
    const auto name = static_cast<std::int32_t>(memory.selectBuffer[4 * r - 1]);
    if (name > 0 && (!found || zMin < best)) {
      found = true;
      best = zMin;
      memory.pickedName = name;
    }
  }
}

} // namespace ogl
