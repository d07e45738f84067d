// Three-component vectors of 32-bit floats and coordinate frames.
//
// Every component is computed in double precision and rounded to a float
// once, where it is stored; that keeps a run bit-for-bit reproducible.
// Angles are degrees at every interface.
#pragma once

namespace Vektor {

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const Vector3 &, const Vector3 &) = default;
};

struct CoordFrame {
  Vector3 origin;
  Vector3 ex;
  Vector3 ey;
  Vector3 ez;
  friend bool operator==(const CoordFrame &, const CoordFrame &) = default;
};

// Degrees to radians: 3.141593 / 180, deliberately not pi / 180.
inline constexpr double degreesToRadians = 0.017453294444444444;

inline constexpr Vector3 nullVector{0, 0, 0};

// The world frame. All zero until initUnitFrame has run on it.
void initUnitFrame(CoordFrame &unitFrame);

Vector3 makeVector(float x, float y, float z);
Vector3 addVectors(const Vector3 &a, const Vector3 &b);
Vector3 addThree(const Vector3 &a, const Vector3 &b, const Vector3 &c);
Vector3 addFour(const Vector3 &a, const Vector3 &b, const Vector3 &c,
                const Vector3 &d);
Vector3 negateVector(const Vector3 &v);
Vector3 vectorFromTo(const Vector3 &a, const Vector3 &b);
Vector3 offsetFromOrigin(const Vector3 &p, const CoordFrame &frame);
Vector3 pointAlong(const Vector3 &p, const Vector3 &dir, float s);
Vector3 scaleVector(const Vector3 &v, float s);
float dotProduct(const Vector3 &a, const Vector3 &b);
Vector3 crossProduct(const Vector3 &a, const Vector3 &b);
float lengthSquared(const Vector3 &v);
float vectorLength(const Vector3 &v);
Vector3 normalizeVector(const Vector3 &v);
Vector3 setLength(const Vector3 &v, float len);
Vector3 projectOnto(const Vector3 &axis, const Vector3 &v);
Vector3 toFrameCoords(const Vector3 &p, const CoordFrame &frame);
Vector3 fromFrameCoords(const Vector3 &c, const CoordFrame &frame);
CoordFrame normalizeFrame(const CoordFrame &frame);
Vector3 rotatePoint(const Vector3 &p, const Vector3 &base, const Vector3 &axis,
                    float angle);
CoordFrame rotateFrame(const CoordFrame &frame, const Vector3 &base,
                       const Vector3 &axis, float angle);

} // namespace Vektor
