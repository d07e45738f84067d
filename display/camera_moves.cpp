/*
 * Turns mouse movements into changes of the camera frame and the projection held in the ViewState.
 */
#include "display/camera_moves.h"

namespace glBasic {

namespace {

int signOf(double d) { return (d > 0) - (d < 0); }

} // namespace

void orbitCamera(ViewState &state, const Vektor::Vector3 &target,
                 const Vektor::Vector3 &vertical, float down, float right,
                 float eyeDistance) {
  Vektor::CoordFrame &camera = state.cameraFrame;
  // The tilt uses the camera's right axis as it stands before the turn about the vertical.
  // Renormalising afterwards keeps rounding errors from building up over many small moves.
  camera = Vektor::rotateFrame(camera, target, camera.ex, down);
  camera = Vektor::rotateFrame(camera, target, vertical, right);
  camera = Vektor::normalizeFrame(camera);
  camera.origin = Vektor::pointAlong(target, camera.ez, -eyeDistance);
  lookAt(state, camera.origin, target, camera.ey);
}

float clampedFieldOfView(float degrees) {
  if (degrees < narrowestView)
    degrees = narrowestView;
  if (degrees > widestView)
    degrees = widestView;
  return degrees;
}

float zoomFieldOfView(ViewState &state, float fieldOfView, double pointerDown) {
  // At 160 degrees a further widening gives 161, which is held at 160.
  const float zoomed = clampedFieldOfView(static_cast<float>(
      static_cast<double>(fieldOfView) + signOf(pointerDown)));
  setProjection(state, zoomed, zoomNear, zoomFar);
  return zoomed;
}

} // namespace glBasic
