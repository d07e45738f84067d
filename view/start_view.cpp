#include "view/start_view.h"

namespace view {

Vektor::CoordFrame startUpCameraFrame(const Vektor::CoordFrame &unitFrame) {
  Vektor::CoordFrame camera = unitFrame;
  camera.origin.y = -400;
  camera.ey = unitFrame.ez;
  camera.ez = unitFrame.ey;
  return Vektor::rotateFrame(camera, {0, 0, 0}, {1, 0, 0}, -25);
}

Vektor::CoordFrame startUpFlatFrame(const Vektor::CoordFrame &unitFrame) {
  Vektor::CoordFrame flat = unitFrame;
  flat.ez = flat.ey;
  flat.ey = Vektor::makeVector(-0.5f, 0.5f, 0);
  return flat;
}

Vektor::CoordFrame framingCameraFrame(const Vektor::CoordFrame &camera,
                                      double scale) {
  if (!(scale > 1))
    return camera;
  Vektor::CoordFrame moved = camera;
  const Vektor::Vector3 out = Vektor::vectorFromTo(lookTarget, camera.origin);
  moved.origin = Vektor::pointAlong(lookTarget, out, static_cast<float>(scale));
  return moved;
}

} // namespace view
