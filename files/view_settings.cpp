/*
 * Copies the given frame, backs its origin off along y, swaps two axes and tilts it.
 */
#include "files/view_settings.h"

namespace files {

Vektor::CoordFrame startUpCameraFrame(const Vektor::CoordFrame &unitFrame) {
  Vektor::CoordFrame camera = unitFrame;
  camera.origin.y = -400;
  camera.ey = unitFrame.ez;
  camera.ez = unitFrame.ey;
  return Vektor::rotateFrame(camera, {0, 0, 0}, {1, 0, 0}, -25);
}

} // namespace files
