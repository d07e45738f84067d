// What a state file keeps of the window's views: the 3-D camera, its field
// of view and the flat view's projection frame. The window fills it from
// its views and applies it back; the file code knows nothing of them.
#pragma once

#include "vector/vector3.h"

namespace files {

struct ViewSettings {
  // origin = eye, ex right, ey up, ez viewing direction.
  Vektor::CoordFrame cameraFrame{};
  // Degrees, between smallestFieldOfView and largestFieldOfView.
  float fieldOfView = 80.0f;
  Vektor::CoordFrame flatFrame{};
};

// The zoom's limits.
inline constexpr float smallestFieldOfView = 10.0f;
inline constexpr float largestFieldOfView = 160.0f;

} // namespace files

namespace files {

// The camera the window starts with: 400 units out along -y, looking at
// the centre with z up, then tilted 25 degrees about x.
Vektor::CoordFrame startUpCameraFrame(const Vektor::CoordFrame &unitFrame);

} // namespace files
