// The view at two device pixels per logical pixel: the display takes
// logical pixels and converts them itself.
#include "tests/support/gl_fixture.h"

namespace {

using Vektor::Vector3;

// Checks that sizes and positions handed to the display in logical pixels reach OpenGL as device
// pixels, through the viewport, unprojecting, picking and drawing. SetUp insists on a ratio of
// exactly 2, which the environment must supply before the application starts; at ratio 1 the two
// units would coincide and the tests would prove nothing.
class HiDpiTest : public GlViewTest {
protected:
  void SetUp() override {
    startView(400, 300);
    ASSERT_EQ(view->devicePixelRatioF(), 2);
  }
};

TEST_F(HiDpiTest, TheViewportCoversTheDevicePixelsWithTheLogicalRatio) {
  EXPECT_EQ(gl.viewport, (std::array<std::int32_t, 4>{0, 0, 800, 600}));
  EXPECT_EQ(gl.aspect, static_cast<float>(400.0 / 300.0));
  glBasic::resizeViewport(gl, 0, 0, 300, 300);
  EXPECT_EQ(gl.viewport, (std::array<std::int32_t, 4>{0, 0, 600, 600}));
  EXPECT_EQ(gl.aspect, 1);
}

TEST_F(HiDpiTest, TheTopEdgeUnprojectsFromLogicalPixels) {
  // The middle of the top edge lies half the 80 degree field of view above the axis. Taken as
  // device pixels, 200 would be a quarter of the width and the sideways part would not vanish.
  const Vector3 p = worldAt(200, 0, 0.5);
  const Vector3 dir =
      Vektor::normalizeVector(Vektor::vectorFromTo(gl.cameraFrame.origin, p));
  EXPECT_NEAR(Vektor::dotProduct(dir, gl.cameraFrame.ey),
              std::sin(40 * M_PI / 180), 1e-4);
  EXPECT_NEAR(Vektor::dotProduct(dir, gl.cameraFrame.ex), 0, 1e-4);
}

TEST_F(HiDpiTest, ThePickRectangleIsTwoLogicalPixelsAroundTheCursor) {
  struct Case {
    float dx;
    std::int32_t picked;
  };
  // An offset of 1.5 logical pixels is 3 device pixels, so a reach of 2 device pixels would miss
  // it.
  for (const Case c : {Case{1.5f, 1}, Case{-1.5f, 1}, Case{3, 0}}) {
    SCOPED_TRACE(c.dx);
    setPoints({worldAt(120 + c.dx, 80, 0.999)});
    ogl::pickAt(*scene, *renderer, gl, 120, 80, 2, 2, gl.cameraFrame);
    ogl::resolvePick(*renderer);
    EXPECT_EQ(ogl::pickedItem(*renderer), c.picked);
  }
}

TEST_F(HiDpiTest, APointIsDrawnWhereItsLogicalPositionSays) {
  ogl::clearItems(*scene);
  const Vector3 p = worldAt(120, 80, 0.999);
  ogl::addPoint(*scene, p, true, 3, 1);
  ogl::indexItems(*scene);
  pushFogAway();
  ogl::renderScene(*scene, *renderer, gl);
  useContext();
  EXPECT_EQ(readPixel(project(p)), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(readPixel({200, 150}), (std::array<int, 3>{0, 0, 0}));
}

} // namespace
