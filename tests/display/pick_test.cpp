// Drawing the items and picking the point under the cursor.
#include "tests/support/gl_fixture.h"

#include <GL/gl.h>

namespace {

using Vektor::Vector3;

// Places points at chosen depths or pixels, picks at the middle of the 400 x 300 view and checks
// which number comes back. A pick takes three steps in order: pickAt draws in OpenGL's selection
// mode, resolvePick chooses among the hits, and pickedItem returns the choice, with 0 for none.
// The number of hits stays in the renderer, where the tests read it. The last two tests also check
// the OpenGL state after a pick and what each drawing pass shows.
constexpr float centreX = 200, centreY = 150;

class PickTest : public GlViewTest {
protected:
  void SetUp() override { startView(400, 300); }

  // The point d units ahead of the eye on the line of sight through the
  // middle of the view.
  Vector3 ahead(float d) const {
    return Vektor::pointAlong(gl.cameraFrame.origin, gl.cameraFrame.ez, d);
  }

  std::int32_t pickAtCentre() {
    ogl::pickAt(*scene, *renderer, gl, centreX, centreY, 2, 2, gl.cameraFrame);
    ogl::resolvePick(*renderer);
    return ogl::pickedItem(*renderer);
  }
};

// The distances are given in drawing order, and picked is the place in that order counted from 1.
struct DepthCase {
  const char *what;
  std::vector<float> distances;
  std::int32_t picked;
};

TEST_F(PickTest, TheNearestPointUnderTheCursorWins) {
  const DepthCase cases[] = {
      {"nearer drawn first", {100, 200}, 1},
      {"nearer drawn second", {200, 100}, 2},
      {"equal depths: the lower number", {150, 150}, 1},
      {"three points", {300, 120, 250}, 2},
      // Window depth about 1/3 against about 1: nearest anywhere in the
      // depth range.
      {"within twice the near plane", {400, 0.15f}, 2},
  };
  for (const DepthCase &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Vector3> positions;
    for (float d : c.distances)
      positions.push_back(ahead(d));
    setPoints(positions);
    EXPECT_EQ(pickAtCentre(), c.picked);
    // Hidden points count as hits too, so the winner is chosen by depth among all of them, not by
    // what remains visible.
    EXPECT_EQ(renderer->hitCount,
              static_cast<std::int32_t>(c.distances.size()));
  }
}

struct OffsetCase {
  float dx, dy;
  bool hit;
};

TEST_F(PickTest, ThePickRectangleReachesTwoPixelsAroundTheCursor) {
  // The corner case (1.5, 1.5) is about 2.12 pixels from the cursor: a circle of radius 2 would
  // miss it, the rectangle does not.
  const OffsetCase cases[] = {
      {0, 0, true},     {1.5f, 0, true},    {-1.5f, 0, true}, {0, 1.5f, true},
      {0, -1.5f, true}, {1.5f, 1.5f, true}, {3, 0, false},    {-3, 0, false},
      {0, 3, false},    {0, -3, false},     {40, 25, false},
  };
  for (const OffsetCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    setPoints({worldAt(centreX + c.dx, centreY + c.dy, 0.999)});
    EXPECT_EQ(pickAtCentre(), c.hit ? 1 : 0);
  }
}

TEST_F(PickTest, NothingUnderTheCursorPicksNothing) {
  setPoints({ahead(100)});
  // Makes a real hit first, so the 0 that follows cannot be just an untouched starting value.
  ASSERT_EQ(pickAtCentre(), 1);
  setPoints({});
  EXPECT_EQ(pickAtCentre(), 0);
  EXPECT_EQ(renderer->hitCount, 0);
}

TEST_F(PickTest, AnOverflowingSelectionBufferPicksNothing) {
  setPoints(std::vector<Vector3>(8000, ahead(100)));
  EXPECT_EQ(pickAtCentre(), 0);
  // OpenGL reports an overflowing selection buffer as -1 hits. The pick then gives 0 and not a
  // winner from an incomplete list.
  EXPECT_EQ(renderer->hitCount, -1);
}

TEST_F(PickTest, BrokenReferencesAreSkippedAndThePickStillLeavesSelectionMode) {
  ogl::clearItems(*scene);
  // Point 1 is the only point, so 0, 2, 500, 29999 and -3 below all refer to nothing. Neither
  // drawing nor picking may follow them, and point 1 must still be found.
  ogl::addPoint(*scene, ahead(100), true, 8, 1);
  ogl::addLine(*scene, 1, 0, true, 8, 0);
  ogl::addLine(*scene, 1, 500, true, 8, 0);
  ogl::addTriangle(*scene, 1, 2, 29999, true, 5, 1001, messages);
  ogl::addTriangle(*scene, -3, 1, 1, true, 5, 1002, messages);
  ogl::indexItems(*scene);

  ogl::renderScene(*scene, *renderer, gl);
  EXPECT_EQ(pickAtCentre(), 1);
  useContext();
  GLint mode = 0;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  EXPECT_EQ(mode, GL_RENDER);
  // A clip plane left on after the pick would cut away parts of the next frame.
  for (int k = 0; k < 4; ++k)
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0 + k)) << k;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PickTest, DrawingPointsOnlyLeavesOutTrianglesAndLines) {
  const Vektor::CoordFrame &c = gl.cameraFrame;
  // Gives a point in the plane through the origin that faces the camera. The line at height 80
  // clears the triangle's tip at 60, and the point lies to the right of both, so each probe meets
  // one item.
  auto onScreenPlane = [&c](float right, float up) {
    return Vektor::addThree(Vector3{0, 0, 0}, Vektor::scaleVector(c.ex, right),
                            Vektor::scaleVector(c.ey, up));
  };
  ogl::clearItems(*scene);
  const std::int32_t a =
      ogl::addPoint(*scene, onScreenPlane(-50, -50), false, 5, 0);
  const std::int32_t b =
      ogl::addPoint(*scene, onScreenPlane(50, -50), false, 5, 0);
  const std::int32_t t =
      ogl::addPoint(*scene, onScreenPlane(0, 60), false, 5, 0);
  ogl::addTriangle(*scene, a, b, t, true, 5, 1001, messages);
  const std::int32_t l =
      ogl::addPoint(*scene, onScreenPlane(-100, 80), false, 5, 0);
  const std::int32_t r =
      ogl::addPoint(*scene, onScreenPlane(100, 80), false, 5, 0);
  ogl::addLine(*scene, l, r, true, 8, 0);
  ogl::addPoint(*scene, onScreenPlane(100, -80), true, 3, 7);
  ogl::indexItems(*scene);
  pushFogAway();

  const QPointF triangleAt = project(onScreenPlane(0, 0));
  const QPointF lineAt = project(onScreenPlane(0, 80));
  const QPointF pointAt = project(onScreenPlane(100, -80));
  const std::array<int, 3> black{0, 0, 0};

  useContext();
  ogl::drawItems(*scene, *renderer, ogl::DrawPass::everything);
  EXPECT_EQ(readPixel(triangleAt), (std::array<int, 3>{0, 0, 255}));
  EXPECT_GT(readPixel(lineAt)[1], 150);
  EXPECT_EQ(readPixel(pointAt), (std::array<int, 3>{255, 0, 0}));

  // Nothing is cleared by the test between the two passes; the black pixels show that drawItems
  // clears the frame itself.
  ogl::drawItems(*scene, *renderer, ogl::DrawPass::namedPointsOnly);
  EXPECT_EQ(readPixel(triangleAt), black);
  EXPECT_EQ(readPixel(lineAt), black);
  EXPECT_EQ(readPixel(pointAt), (std::array<int, 3>{255, 0, 0}));
}

} // namespace
