// The camera gestures as display functions: the window's mouse handler only
// chooses which move to make and by how much.
#pragma once

#include "display/gl_basic.h"
#include "vector/vector3.h"

namespace glBasic {

// After an orbit the eye is this far from the target.
inline constexpr float orbitEyeDistance = 300;
// The zoom's field of view, in degrees, and the projection's depth range.
inline constexpr float narrowestView = 10;
inline constexpr float widestView = 160;
inline constexpr float zoomNear = 0.5f;
inline constexpr float zoomFar = 10000;

// Turns the camera about `target`: by `down` degrees about its own right
// axis, then by `right` degrees about `vertical`; then renormalises it,
// puts the eye `eyeDistance` back from the target along the viewing
// direction and looks at the target.
void orbitCamera(ViewState &state, const Vektor::Vector3 &target,
                 const Vektor::Vector3 &vertical, float down, float right,
                 float eyeDistance = orbitEyeDistance);

// The field of view held between narrowestView and widestView.
float clampedFieldOfView(float degrees);

// One degree per call in the direction of `pointerDown` (its sign only;
// down widens), held between the bounds; sets the projection and returns
// the new field of view.
float zoomFieldOfView(ViewState &state, float fieldOfView, double pointerDown);

} // namespace glBasic
