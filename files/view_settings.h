// What a state file keeps of the window's views: the 3-D camera, its field
// of view and the flat view's projection frame. The window fills it from
// its views and applies it back; the file code knows nothing of them.
#pragma once

#include "vector/vector3.h"
#include "view/start_view.h"

namespace files {

struct ViewSettings {
  // origin = eye, ex right, ey up, ez viewing direction.
  Vektor::CoordFrame cameraFrame{};
  // Degrees, between smallestFieldOfView and largestFieldOfView.
  float fieldOfView = view::startUpFieldOfView;
  Vektor::CoordFrame flatFrame{};
  // The projection's near plane: the start-up projection's until a zoom
  // sets its own. Its depth precision decides which of two items lying on
  // one face shows, so the picture needs it. Between 0 and the far plane
  // (the same for every projection).
  float nearPlane = view::startUpNearPlane;
};

// The zoom's limits.
inline constexpr float smallestFieldOfView = 10.0f;
inline constexpr float largestFieldOfView = 160.0f;

// The views a run starts with, for the world frame `unitFrame`.
inline ViewSettings startUpViews(const Vektor::CoordFrame &unitFrame) {
  return {view::startUpCameraFrame(unitFrame), view::startUpFieldOfView,
          view::startUpFlatFrame(unitFrame), view::startUpNearPlane};
}

} // namespace files
