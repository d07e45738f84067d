// The views a run starts with, in one place: the window, the state file,
// the run and the headless screenshot all read them from here.
#pragma once

#include "vector/vector3.h"

namespace view {

// The point the camera looks at and orbits.
inline constexpr Vektor::Vector3 lookTarget{0, 0, 0};
// The vertical field of view, in degrees, of the start-up projection and
// of a state file that does not say otherwise.
inline constexpr float startUpFieldOfView = 80.0f;
// The start-up projection's near and far planes (the zoom has its own).
inline constexpr float startUpNearPlane = 0.1f;
inline constexpr float startUpFarPlane = 10000;

// 400 units out along -y, looking at the centre with z up, then tilted 25
// degrees about x.
Vektor::CoordFrame startUpCameraFrame(const Vektor::CoordFrame &unitFrame);
// How far the start-up assembly reaches from the look target: its shell
// particles lie 74.34 from the centre.
inline constexpr float startUpAssemblyReach = 74.35f;
// `camera` (looking at the look target) with its eye `scale` times as far
// from the target along the same line; `camera` itself, bit for bit, for a
// scale of 1 or less.
Vektor::CoordFrame framingCameraFrame(const Vektor::CoordFrame &camera,
                                      double scale);
// The flat view's projection frame: x to the right, y half left and half
// down, z straight down.
Vektor::CoordFrame startUpFlatFrame(const Vektor::CoordFrame &unitFrame);

} // namespace view
