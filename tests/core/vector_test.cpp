/*
 * Evaluates the vector and frame operations on inputs whose results can be worked out by hand. A
 * table of named cases covers the operations that return a vector, each with its own tolerance,
 * and one loop runs them all through expectNear. Separate tests pin down scalar results, the
 * rounding of sums and the slight overshoot of a whole turn. The last group follows whole frames
 * through set-up, normalizing, coordinate changes and rotation, including axes that are zero,
 * skewed or not of unit length.
 */
#include "vector/vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Vektor;

// The tolerance is absolute and applies to each coordinate. A tolerance of 0 demands equal values,
// though -0 still passes for 0.
void expectNear(const Vector3 &actual, const Vector3 &expected, float tolerance,
                const std::string &what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " z";
}

CoordFrame frameOf(Vector3 origin, Vector3 ex, Vector3 ey, Vector3 ez) {
  return {origin, ex, ey, ez};
}

struct VectorCase {
  std::string name;
  // Called only in the loop after the table, so the vectors and frames that a case captures by
  // reference must live until then.
  std::function<Vector3()> compute;
  Vector3 expected;
  float tolerance;
};

TEST(VectorOperations, CasesOfEveryOperation) {
  const Vector3 zero{0, 0, 0};
  const Vector3 ex{1, 0, 0}, ey{0, 1, 0}, ez{0, 0, 1};
  // Axes of different lengths, with ex and ey not at right angles, tell projection and
  // recombination apart.
  const CoordFrame skewed =
      frameOf({5, -2, 1}, {2, 0, 0}, {1, 1, 0}, {0, 0, 0.5f});
  const CoordFrame zeroAxes = frameOf({3, 4, 5}, zero, zero, zero);
  const std::vector<VectorCase> cases = {
      {"makeVector", [] { return makeVector(1, -2, 3.5f); }, {1, -2, 3.5f}, 0},
      {"addVectors",
       [] {
         return addVectors({1, 2, 3}, {-4, 5, 0.5f});
       },
       {-3, 7, 3.5f},
       0},
      {"addThree",
       [] {
         return addThree({1, 2, 3}, {1, 1, 1}, {-2, 0, 4});
       },
       {0, 3, 8},
       0},
      {"addFour",
       [] {
         return addFour({1, 2, 3}, {1, 1, 1}, {-2, 0, 4}, {0, -3, 1});
       },
       {0, 0, 9},
       0},
      {"negateVector",
       [] {
         return negateVector({1, -2, 0});
       },
       {-1, 2, 0},
       0},
      {"vectorFromTo",
       [] {
         return vectorFromTo({1, 2, 3}, {4, 0, 3});
       },
       {3, -2, 0},
       0},
      {"offsetFromOrigin",
       [&] {
         // Only the origin is subtracted, (6,0,1) - (5,-2,1); the axes play no part.
         return offsetFromOrigin({6, 0, 1}, skewed);
       },
       {1, 2, 0},
       0},
      {"pointAlong",
       [] {
         return pointAlong({1, 1, 1}, {2, 0, -1}, 3);
       },
       {7, 1, -2},
       0},
      {"scaleVector",
       [] {
         return scaleVector({1, -2, 4}, 0.5f);
       },
       {0.5f, -1, 2},
       0},
      {"crossProduct of x and y", [&] { return crossProduct(ex, ey); }, ez, 0},
      {"crossProduct of y and x",
       [&] { return crossProduct(ey, ex); },
       {0, 0, -1},
       0},
      {"normalizeVector",
       [] {
         return normalizeVector({3, 0, 4});
       },
       {0.6f, 0, 0.8f},
       1e-7f},
      {"normalizeVector of zero", [&] { return normalizeVector(zero); }, zero,
       0},
      {"setLength",
       [] {
         return setLength({0, 3, 4}, 10);
       },
       {0, 6, 8},
       1e-6f},
      {"setLength of zero", [&] { return setLength(zero, 5); }, zero, 0},
      {"projectOnto",
       [] {
         // The axis comes first and its length cancels out: 8 / 4 times (0,2,0) gives (0,4,0).
         return projectOnto({0, 2, 0}, {3, 4, 5});
       },
       {0, 4, 0},
       0},
      {"projectOnto a zero axis",
       [&] {
         return projectOnto(zero, {3, 4, 5});
       },
       zero, 0},
      // Projections on skewed axes: not the inverse of fromFrameCoords.
      {"toFrameCoords",
       [&] {
         // The offset is (4,2,1). Each coordinate is its dot product with an axis over that axis's
         // squared length: 8/4, 6/2 and 0.5/0.25.
         return toFrameCoords({9, 0, 2}, skewed);
       },
       {2, 3, 2},
       1e-6f},
      {"toFrameCoords at the origin, skewed axes",
       [&] { return toFrameCoords(skewed.origin, skewed); }, zero, 0},
      {"toFrameCoords at the origin, zero axes",
       [&] { return toFrameCoords(zeroAxes.origin, zeroAxes); }, zero, 0},
      {"fromFrameCoords",
       [&] {
         // The origin plus 1, 2 and 4 times the axes: (5,-2,1) + (2,0,0) + (2,2,0) + (0,0,2).
         return fromFrameCoords({1, 2, 4}, skewed);
       },
       {9, 0, 3},
       0},
      {"rotatePoint a quarter turn about z",
       [&] { return rotatePoint(ex, zero, ez, 90); }, ey, 1e-6f},
      {"rotatePoint: the axis length does not matter",
       [&] {
         return rotatePoint(ex, zero, {0, 0, 5}, 90);
       },
       ey, 1e-6f},
      {"rotatePoint about -z turns the other way",
       [&] {
         return rotatePoint(ex, zero, {0, 0, -1}, 90);
       },
       {0, -1, 0},
       1e-6f},
      {"rotatePoint about a line off the origin",
       [] {
         return rotatePoint({2, 1, 7}, {1, 1, 0}, {0, 0, 1}, 180);
       },
       {0, 1, 7},
       1e-5f},
      {"rotatePoint of a point on the axis",
       [] {
         // A point on the axis has no part to turn, so the result is exact at any angle.
         return rotatePoint({1, 2, 7}, {1, 2, 0}, {0, 0, 3}, 37);
       },
       {1, 2, 7},
       0},
      {"rotatePoint about a zero axis only pulls toward the base",
       [&] {
         // With no axis direction only the cosine part of the offset is left: 1 + 2 * cos 60 = 2.
         return rotatePoint({3, 0, 0}, {1, 0, 0}, zero, 60);
       },
       {2, 0, 0},
       1e-6f},
  };
  for (const VectorCase &c : cases)
    expectNear(c.compute(), c.expected, c.tolerance, c.name);
}

TEST(VectorOperations, ScalarResults) {
  EXPECT_EQ(dotProduct({1, 2, 3}, {4, -5, 6}), 12.0f);
  EXPECT_EQ(lengthSquared({1, 2, 2}), 9.0f);
  EXPECT_EQ(vectorLength({2, 3, 6}), 7.0f);
  EXPECT_EQ(vectorLength({0, 0, 0}), 0.0f);
}

// A sum is formed in double and rounded once: two halves of an ulp of 1 add
// up to a whole ulp instead of vanishing one after the other.
TEST(VectorOperations, SumsAreRoundedOnce) {
  // Added to 1 in float, this half is a tie that rounds back to 1.
  const float half = std::ldexp(1.0f, -24);
  const float ulp = std::ldexp(1.0f, -23);
  const Vector3 one{1, 1, 1};
  const Vector3 halves{half, half, half};
  const Vector3 ulps{ulp, ulp, ulp};
  EXPECT_EQ(addThree(one, halves, halves),
            (Vector3{1 + ulp, 1 + ulp, 1 + ulp}));
  // Rounding after each addition would lose both halves and end at 1 + ulp instead of 1 + 2 * ulp.
  EXPECT_EQ(addFour(one, halves, halves, ulps),
            (Vector3{1 + 2 * ulp, 1 + 2 * ulp, 1 + 2 * ulp}));
  EXPECT_EQ(dotProduct({1, half, half}, one), 1 + ulp);
  EXPECT_EQ(pointAlong(one, halves, 2), (Vector3{1 + ulp, 1 + ulp, 1 + ulp}));
}

// The degree factor is 3.141593 / 180, so a whole turn overshoots by about
// 6.9e-7 radians; a point 100 from the axis ends that far past its start.
TEST(VectorOperations, WholeTurnOvershoots) {
  const Vector3 turned = rotatePoint({100, 0, 0}, {0, 0, 0}, {0, 0, 1}, 360);
  EXPECT_NEAR(turned.x, 100, 1e-5);
  // For such a small angle the sine equals the angle, so y is about 100 * 6.9e-7 = 6.9e-5.
  EXPECT_NEAR(turned.y, 100 * (360 * degreesToRadians - 2 * M_PI), 2e-6);
  EXPECT_GT(turned.y, 6e-5f);
  EXPECT_EQ(turned.z, 0);
}

TEST(CoordFrames, InitUnitFrameWritesOnlyTheDiagonal) {
  // The filler makes untouched components visible.
  const Vector3 filler{7, 7, 7};
  CoordFrame frame{filler, filler, filler, filler};
  initUnitFrame(frame);
  EXPECT_EQ(frame.origin, filler);
  EXPECT_EQ(frame.ex, (Vector3{1, 7, 7}));
  EXPECT_EQ(frame.ey, (Vector3{7, 1, 7}));
  EXPECT_EQ(frame.ez, (Vector3{7, 7, 1}));

  // A frame has to start out zeroed to become the unit frame.
  CoordFrame world{};
  initUnitFrame(world);
  EXPECT_EQ(world, frameOf({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
}

TEST(CoordFrames, NormalizeFrameKeepsOriginAndZeroAxis) {
  const CoordFrame frame = frameOf({1, 2, 3}, {0, 0, 0}, {0, 3, 4}, {2, 0, 0});
  const CoordFrame normal = normalizeFrame(frame);
  EXPECT_EQ(normal.origin, frame.origin);
  // A zero axis stays zero instead of being divided by its length.
  EXPECT_EQ(normal.ex, (Vector3{0, 0, 0}));
  expectNear(normal.ey, {0, 0.6f, 0.8f}, 1e-7f, "ey");
  EXPECT_EQ(normal.ez, (Vector3{1, 0, 0}));
}

// With orthogonal axes the two coordinate changes undo each other, whatever
// the axes' lengths.
TEST(CoordFrames, FrameCoordinatesRoundTrip) {
  const CoordFrame frame =
      frameOf({10, -20, 5}, {0, 2, 0}, {-0.5f, 0, 0}, {0, 0, 4});
  const std::vector<Vector3> points = {
      {0, 0, 0}, {1, 2, 3}, {-7.5f, 0.25f, 100}, {1e3f, -1e3f, 0.5f}};
  for (const Vector3 &c : points) {
    // For (1,2,3) this gives (9,-18,17). The way back divides by the squared lengths 4, 0.25 and
    // 16, which undoes the scaling.
    const Vector3 world = fromFrameCoords(c, frame);
    expectNear(toFrameCoords(world, frame), c, 1e-3f, "round trip");
  }
}

// The camera's starting placement: 400 back on the -y side, lifted by 25
// degrees.
TEST(CoordFrames, CameraStartFrame) {
  // ez points from the camera to the world origin and ey points up. ex cross ey is the opposite of
  // ez here, and the turn keeps that.
  const CoordFrame camera =
      frameOf({0, -400, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  // Turning y = -400 by -25 degrees about x gives y = -400 * cos 25 and z = 400 * sin 25. ez turns
  // along and still points at the world origin.
  const CoordFrame turned = rotateFrame(camera, {0, 0, 0}, {1, 0, 0}, -25.0f);
  // The expected axes are written to five decimals; the origin is 400 times as long and gets a
  // wider margin.
  const float tolerance = 5e-5f;
  expectNear(turned.origin, {0, -362.523f, 169.047f}, 2e-3f, "origin");
  expectNear(turned.ex, {1, 0, 0}, tolerance, "ex");
  expectNear(turned.ey, {0, 0.42262f, 0.90631f}, tolerance, "ey");
  expectNear(turned.ez, {0, 0.90631f, -0.42262f}, tolerance, "ez");
}

TEST(CoordFrames, RotateFrameTurnsAboutAnOffsetLine) {
  const CoordFrame frame = frameOf({2, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  const CoordFrame turned = rotateFrame(frame, {1, 0, 0}, {0, 0, 1}, 90);
  expectNear(turned.origin, {1, 1, 0}, 1e-6f, "origin");
  // Axes turn as directions, without the base point. Treated as a point, (1,0,0) would lie on the
  // line and stay put.
  expectNear(turned.ex, {0, 1, 0}, 1e-6f, "ex");
  expectNear(turned.ey, {-1, 0, 0}, 1e-6f, "ey");
  expectNear(turned.ez, {0, 0, 1}, 1e-6f, "ez");
}

} // namespace
