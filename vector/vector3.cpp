/*
 * Builds the larger vector operations out of the small ones, so rounding happens at each Vector3
 * or float handed between them, not just at the end. Rotation is the deepest chain: rotateFrame
 * turns four points with rotatePoint, which splits an offset with projectOnto and sizes a side
 * vector with setLength. Regrouping such a chain, even in an algebraically equal way, can change
 * the last bits of a result.
 */
#include "vector/vector3.h"

#include <cmath>

namespace Vektor {

namespace {

float toFloat(double v) { return static_cast<float>(v); }

} // namespace

// Writes just the three diagonal components and leaves the rest, origin included, as they were, so
// the frame has to come in all zero.
void initUnitFrame(CoordFrame &unitFrame) {
  unitFrame.ex.x = 1;
  unitFrame.ey.y = 1;
  unitFrame.ez.z = 1;
}

Vector3 makeVector(float x, float y, float z) { return {x, y, z}; }

Vector3 addVectors(const Vector3 &a, const Vector3 &b) {
  return {toFloat(double(a.x) + b.x), toFloat(double(a.y) + b.y),
          toFloat(double(a.z) + b.z)};
}

// Rounds once for the whole sum, which two addVectors calls would not: for x values 16777216, 1
// and 1 this gives 16777218, while rounding after each step gives 16777216.
Vector3 addThree(const Vector3 &a, const Vector3 &b, const Vector3 &c) {
  return {toFloat(double(a.x) + b.x + c.x), toFloat(double(a.y) + b.y + c.y),
          toFloat(double(a.z) + b.z + c.z)};
}

Vector3 addFour(const Vector3 &a, const Vector3 &b, const Vector3 &c,
                const Vector3 &d) {
  return {toFloat(double(a.x) + b.x + c.x + d.x),
          toFloat(double(a.y) + b.y + c.y + d.y),
          toFloat(double(a.z) + b.z + c.z + d.z)};
}

Vector3 negateVector(const Vector3 &v) { return {-v.x, -v.y, -v.z}; }

Vector3 vectorFromTo(const Vector3 &a, const Vector3 &b) {
  return {toFloat(double(b.x) - a.x), toFloat(double(b.y) - a.y),
          toFloat(double(b.z) - a.z)};
}

Vector3 offsetFromOrigin(const Vector3 &p, const CoordFrame &frame) {
  return vectorFromTo(frame.origin, p);
}

Vector3 pointAlong(const Vector3 &p, const Vector3 &dir, float s) {
  return {toFloat(p.x + double(s) * dir.x), toFloat(p.y + double(s) * dir.y),
          toFloat(p.z + double(s) * dir.z)};
}

Vector3 scaleVector(const Vector3 &v, float s) {
  return {toFloat(double(s) * v.x), toFloat(double(s) * v.y),
          toFloat(double(s) * v.z)};
}

float dotProduct(const Vector3 &a, const Vector3 &b) {
  return toFloat(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z);
}

Vector3 crossProduct(const Vector3 &a, const Vector3 &b) {
  return {toFloat(double(a.y) * b.z - double(a.z) * b.y),
          toFloat(double(a.z) * b.x - double(a.x) * b.z),
          toFloat(double(a.x) * b.y - double(a.y) * b.x)};
}

float lengthSquared(const Vector3 &v) { return dotProduct(v, v); }

// The square root is taken of a value already rounded to float, so a vector whose squared length
// rounds to zero has length 0 here.
float vectorLength(const Vector3 &v) {
  return toFloat(std::sqrt(double(lengthSquared(v))));
}

Vector3 normalizeVector(const Vector3 &v) {
  const float len = vectorLength(v);
  if (len == 0)
    return {0, 0, 0};
  return {toFloat(v.x / double(len)), toFloat(v.y / double(len)),
          toFloat(v.z / double(len))};
}

// Rounds the scale factor before applying it, unlike normalizeVector, which divides each
// component. Example: (3, 4, 0) set to length 10 has l = 5 and f = 2, giving (6, 8, 0).
Vector3 setLength(const Vector3 &v, float len) {
  const float l = vectorLength(v);
  if (l == 0)
    return nullVector;
  const float f = toFloat(len / double(l));
  return scaleVector(v, f);
}

Vector3 projectOnto(const Vector3 &axis, const Vector3 &v) {
  const float q = lengthSquared(axis);
  // Written as a negation so that a NaN length also ends here, along with a zero axis.
  if (!(q > 0))
    return {0, 0, 0};
  const float f = toFloat(dotProduct(axis, v) / double(q));
  return scaleVector(axis, f);
}

// Dividing by the squared axis length yields coordinates counted in axis lengths: with ex = (2, 0,
// 0), an offset of (6, 0, 0) gives 12 / 4 = 3. fromFrameCoords undoes this, up to rounding, when
// the three axes are perpendicular.
Vector3 toFrameCoords(const Vector3 &p, const CoordFrame &frame) {
  const Vector3 d = offsetFromOrigin(p, frame);
  if (vectorLength(d) == 0)
    return {0, 0, 0};
  return {toFloat(dotProduct(d, frame.ex) / double(lengthSquared(frame.ex))),
          toFloat(dotProduct(d, frame.ey) / double(lengthSquared(frame.ey))),
          toFloat(dotProduct(d, frame.ez) / double(lengthSquared(frame.ez)))};
}

Vector3 fromFrameCoords(const Vector3 &c, const CoordFrame &frame) {
  return addFour(frame.origin, scaleVector(frame.ex, c.x),
                 scaleVector(frame.ey, c.y), scaleVector(frame.ez, c.z));
}

CoordFrame normalizeFrame(const CoordFrame &frame) {
  return {frame.origin, normalizeVector(frame.ex), normalizeVector(frame.ey),
          normalizeVector(frame.ez)};
}

Vector3 rotatePoint(const Vector3 &p, const Vector3 &base, const Vector3 &axis,
                    float angle) {
  const double a = angle * degreesToRadians;
  const float s = toFloat(std::sin(a));
  const float c = toFloat(std::cos(a));
  const Vector3 d = vectorFromTo(base, p);
  const Vector3 proj = projectOnto(axis, d);
  const Vector3 perp = vectorFromTo(proj, d);
  // A vector at right angles to both axis and perp, cut to perp's length so that the axis need not
  // be a unit vector. For axis (0, 0, 5) and perp (1, 0, 0) the cross product (0, 5, 0) becomes
  // (0, 1, 0), the place perp reaches after 90 degrees.
  const Vector3 w = setLength(crossProduct(axis, perp), vectorLength(perp));
  return addFour(base, proj, scaleVector(perp, c), scaleVector(w, s));
}

CoordFrame rotateFrame(const CoordFrame &frame, const Vector3 &base,
                       const Vector3 &axis, float angle) {
  const Vector3 tx = addVectors(frame.origin, frame.ex);
  const Vector3 ty = addVectors(frame.origin, frame.ey);
  const Vector3 tz = addVectors(frame.origin, frame.ez);
  CoordFrame turned;
  // The axes are directions, so their tips are turned as points and the turned origin is
  // subtracted again; it must therefore be computed first.
  turned.origin = rotatePoint(frame.origin, base, axis, angle);
  turned.ex = vectorFromTo(turned.origin, rotatePoint(tx, base, axis, angle));
  turned.ey = vectorFromTo(turned.origin, rotatePoint(ty, base, axis, angle));
  turned.ez = vectorFromTo(turned.origin, rotatePoint(tz, base, axis, angle));
  return turned;
}

} // namespace Vektor
