// Where the pointer lies in the scene: the point under a pixel of the 3-D
// view in the plane through a given point that faces the camera. The pull
// anchors its spring there, so that a drag moves the pulled particle across
// the screen at the depth it was grabbed at. Plain geometry of the camera
// frame and the perspective; no toolkit, no GL.
#pragma once

#include "vector/vector3.h"

#include <optional>

namespace view {

// The perspective the 3-D view projects with: the vertical field of view
// in degrees, the width/height ratio, and the view's size in logical
// pixels.
struct Perspective {
  double fieldOfViewDegrees = 0;
  double aspect = 0;
  double width = 0;
  double height = 0;
};

// `camera` as the view looks with it: origin the eye, ez the viewing
// direction, ey the up direction (the right direction follows from them, as
// the look-at forms it). (x, y) is a position in logical pixels from the
// view's top-left corner. Nothing when the view has no size or no sensible
// field of view, or when `through` does not lie in front of the eye.
std::optional<Vektor::Vector3>
pointerInFacingPlane(const Vektor::CoordFrame &camera,
                     const Perspective &perspective, double x, double y,
                     const Vektor::Vector3 &through);

} // namespace view
