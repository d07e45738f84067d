// The point under the pointer in the plane facing the camera, against the
// very matrices the view draws and picks with.
#include "tests/support/gl_fixture.h"

#include "display/camera_moves.h"
#include "view/pointer_plane.h"

#include <cmath>

namespace {

using Vektor::Vector3;

class PointerPlaneTest : public GlViewTest {
protected:
  std::optional<Vector3> under(QPointF pixel, const Vector3 &through) const {
    return view::pointerInFacingPlane(gl.cameraFrame,
                                      glBasic::perspectiveOf(gl), pixel.x(),
                                      pixel.y(), through);
  }
};

struct Placement {
  const char *name;
  // Degrees of orbit (down, right) from the start-up camera, the field of
  // view, and the view's size.
  float down, right, fieldOfView;
  int width, height;
};

// Under every camera: the pixel a point is drawn at gives the point back,
// and a pixel beside it gives a point of the same depth that is drawn at
// that pixel.
TEST_F(PointerPlaneTest, GivesThePointDrawnUnderThePixelAtTheDepthOfThePlane) {
  const Placement placements[] = {
      {"start-up", 0, 0, 80, 400, 300},
      {"orbited and zoomed", 35, -120, 30, 400, 300},
      {"tall view, wide angle", -60, 200, 140, 150, 400},
  };
  const Vector3 points[] = {{0, 0, 0}, {30, -20, 40}, {-60, 10, -25}};
  const QPointF offsets[] = {{0, 0}, {25, -7}, {-90, 60}};
  startView(400, 300);
  for (const Placement &placement : placements) {
    SCOPED_TRACE(placement.name);
    glBasic::resizeViewport(gl, 0, 0, placement.width, placement.height);
    glBasic::orbitCamera(gl, {0, 0, 0}, {0, 0, 1}, placement.down,
                         placement.right);
    glBasic::setProjection(gl, placement.fieldOfView, glBasic::zoomNear,
                           glBasic::zoomFar);
    for (const Vector3 &point : points) {
      const double depth =
          Vektor::dotProduct(Vektor::vectorFromTo(gl.cameraFrame.origin, point),
                             gl.cameraFrame.ez);
      for (const QPointF offset : offsets) {
        SCOPED_TRACE(testing::Message() << point.x << ' ' << offset.x());
        const QPointF pixel = project(point) + offset;
        const std::optional<Vector3> found = under(pixel, point);
        ASSERT_TRUE(found.has_value());
        const QPointF drawnAt = project(*found);
        EXPECT_NEAR(drawnAt.x(), pixel.x(), 1e-2);
        EXPECT_NEAR(drawnAt.y(), pixel.y(), 1e-2);
        EXPECT_NEAR(Vektor::dotProduct(
                        Vektor::vectorFromTo(gl.cameraFrame.origin, *found),
                        gl.cameraFrame.ez),
                    depth, 1e-3 * depth);
        if (offset.isNull()) {
          EXPECT_NEAR(Vektor::vectorLength(Vektor::vectorFromTo(*found, point)),
                      0, 1e-3);
        }
      }
    }
  }
}

TEST_F(PointerPlaneTest, NoPointBehindTheEyeOrWithoutAViewOrAnAngle) {
  startView(400, 300);
  const Vektor::CoordFrame &camera = gl.cameraFrame;
  const Vector3 behind = Vektor::pointAlong(camera.origin, camera.ez, -10);
  const Vector3 inEyePlane = Vektor::pointAlong(camera.origin, camera.ex, 10);
  EXPECT_FALSE(under({200, 150}, behind).has_value());
  EXPECT_FALSE(under({200, 150}, inEyePlane).has_value());
  EXPECT_TRUE(under({200, 150}, Vector3{0, 0, 0}).has_value());

  struct Bad {
    const char *what;
    view::Perspective perspective;
  };
  const Bad bad[] = {
      {"no width", {80, 1, 0, 300}},
      {"no height", {80, 1, 400, 0}},
      {"no aspect", {80, 0, 400, 300}},
      {"no angle", {0, 1, 400, 300}},
      {"a straight angle", {180, 1, 400, 300}},
  };
  for (const Bad &b : bad) {
    SCOPED_TRACE(b.what);
    EXPECT_FALSE(view::pointerInFacingPlane(camera, b.perspective, 200, 150,
                                            Vector3{0, 0, 0})
                     .has_value());
  }
}

} // namespace
