#include "view/pointer_plane.h"

#include <array>
#include <cmath>
#include <numbers>

namespace view {

namespace {

using Axis = std::array<double, 3>;

Axis widened(const Vektor::Vector3 &v) {
  return {double(v.x), double(v.y), double(v.z)};
}

double dot(const Axis &a, const Axis &b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Axis cross(const Axis &a, const Axis &b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
          a[0] * b[1] - a[1] * b[0]};
}

// Zero for the zero vector.
Axis normalised(const Axis &a) {
  const double length = std::sqrt(dot(a, a));
  if (!(length > 0))
    return {0, 0, 0};
  return {a[0] / length, a[1] / length, a[2] / length};
}

} // namespace

std::optional<Vektor::Vector3>
pointerInFacingPlane(const Vektor::CoordFrame &camera,
                     const Perspective &perspective, double x, double y,
                     const Vektor::Vector3 &through) {
  const Perspective &p = perspective;
  if (!(p.width > 0 && p.height > 0 && p.aspect > 0 &&
        p.fieldOfViewDegrees > 0 && p.fieldOfViewDegrees < 180))
    return std::nullopt;
  // The axes as gluLookAt forms them from the viewing direction and the up
  // vector, so that they match the picture.
  const Axis forward = normalised(widened(camera.ez));
  const Axis right = normalised(cross(forward, widened(camera.ey)));
  const Axis up = cross(right, forward);
  const Axis eye = widened(camera.origin);
  const Axis toPoint = {double(through.x) - eye[0], double(through.y) - eye[1],
                        double(through.z) - eye[2]};
  const double depth = dot(toPoint, forward);
  if (!(depth > 0) || dot(right, right) == 0)
    return std::nullopt;

  // The pixel's offset from the view's centre, in units of the half-sizes,
  // up positive; at depth 1 the view's half-height is tan(fov / 2).
  const double halfHeight =
      std::tan(p.fieldOfViewDegrees * std::numbers::pi / 360);
  const double across = (2 * x / p.width - 1) * halfHeight * p.aspect;
  const double upward = (1 - 2 * y / p.height) * halfHeight;
  auto along = [&](std::size_t k) {
    return static_cast<float>(
        eye[k] + depth * (forward[k] + across * right[k] + upward * up[k]));
  };
  return Vektor::Vector3{along(0), along(1), along(2)};
}

} // namespace view
