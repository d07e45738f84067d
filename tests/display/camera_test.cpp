// The context, viewport, projection and camera on a real view.
#include "tests/support/gl_fixture.h"

#include <QSurfaceFormat>
#include <QTest>

#include <cmath>

namespace {

using Vektor::Vector3;

class CameraTest : public GlViewTest {};

TEST_F(CameraTest, StartUpGivesTheViewportAndPerspectiveOfTheView) {
  startView(400, 300);
  EXPECT_TRUE(gl.hasContext);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(gl.glTarget.width, 400);
  EXPECT_EQ(gl.glTarget.height, 300);
  EXPECT_EQ(gl.viewport, (std::array<std::int32_t, 4>{0, 0, 400, 300}));
  EXPECT_EQ(gl.fovY, 80);
  EXPECT_EQ(gl.aspect, static_cast<float>(400.0 / 300.0));
  // 0.1 has no exact float value, so the literal needs its suffix to compare equal.
  EXPECT_EQ(gl.zNear, 0.1f);
  EXPECT_EQ(gl.zFar, 10000);
}

// The eye is 400 units from the origin, raised 25 degrees: 400 cos 25° = 362.523 and 400 sin 25° =
// 169.047. The up vector ey is tilted to match, with sin 25° = 0.42262 and cos 25° = 0.90631.
TEST_F(CameraTest, StartUpPlacementPutsTheEyeAboveTheMinusYSide) {
  startView();
  EXPECT_NEAR(gl.cameraFrame.origin.x, 0, 1e-3);
  EXPECT_NEAR(gl.cameraFrame.origin.y, -362.523, 1e-2);
  EXPECT_NEAR(gl.cameraFrame.origin.z, 169.047, 1e-2);
  EXPECT_NEAR(gl.cameraFrame.ey.y, 0.42262, 1e-4);
  EXPECT_NEAR(gl.cameraFrame.ey.z, 0.90631, 1e-4);
  // The stored modelview takes the eye to the eye-space origin and the world
  // origin 400 units straight ahead.
  const auto &m = gl.modelviewMatrix;
  // OpenGL stores matrices by column, so one row is spread over entries 4 apart, with the
  // translation in 12 to 14.
  auto eyeSpace = [&m](const Vector3 &p, int row) {
    return m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row];
  };
  for (int row = 0; row < 3; ++row)
    EXPECT_NEAR(eyeSpace(gl.cameraFrame.origin, row), 0, 1e-3);
  EXPECT_NEAR(eyeSpace(Vector3{0, 0, 0}, 0), 0, 1e-3);
  EXPECT_NEAR(eyeSpace(Vector3{0, 0, 0}, 1), 0, 1e-3);
  // Eye space looks along negative z, so straight ahead is minus 400.
  EXPECT_NEAR(eyeSpace(Vector3{0, 0, 0}, 2), -400, 1e-2);
}

TEST_F(CameraTest, TopAndBottomEdgesUnprojectHalfTheFieldOfViewAboveAndBelow) {
  startView(400, 300);
  const Vektor::CoordFrame &camera = gl.cameraFrame;
  struct Edge {
    double y;
    double upSign;
  };
  // Window y grows downwards: 0 is the top edge and 300 the bottom one, hence the opposite signs.
  for (const Edge edge : {Edge{0, 1}, Edge{300, -1}}) {
    SCOPED_TRACE(edge.y);
    const Vector3 p = worldAt(200, edge.y, 0.5);
    // Only the direction from the eye is used, so any depth along the same ray would do. Half of
    // the 80 degree field gives the 40 below, and x = 200 is the middle column, so there is no
    // sideways part.
    const Vector3 dir =
        Vektor::normalizeVector(Vektor::vectorFromTo(camera.origin, p));
    EXPECT_NEAR(Vektor::dotProduct(dir, camera.ez), std::cos(40 * M_PI / 180),
                1e-4);
    EXPECT_NEAR(Vektor::dotProduct(dir, camera.ey),
                edge.upSign * std::sin(40 * M_PI / 180), 1e-4);
    EXPECT_NEAR(Vektor::dotProduct(dir, camera.ex), 0, 1e-4);
  }
}

TEST_F(CameraTest, TheAspectFollowsTheViewAtEveryResize) {
  startView(400, 300);
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{300, 300}, Size{1038, 667}, Size{150, 400}}) {
    SCOPED_TRACE(size.w);
    glBasic::resizeViewport(gl, 0, 0, size.w, size.h);
    EXPECT_EQ(gl.viewport, (std::array<std::int32_t, 4>{0, 0, size.w, size.h}));
    const float aspect = static_cast<float>(double(size.w) / size.h);
    // The ratio tested below works because entry 5 is the cotangent of half the field of view and
    // entry 0 is that divided by the aspect.
    EXPECT_EQ(gl.aspect, aspect);
    // Equal angles across and up: no stretching of the picture.
    EXPECT_NEAR(gl.projectionMatrix[5] / gl.projectionMatrix[0], aspect, 1e-5);
  }
  // A view of height 0 has no ratio: the last one is kept.
  glBasic::resizeViewport(gl, 0, 0, 200, 0);
  // 150 by 400 was the last size in the loop with a usable height.
  EXPECT_EQ(gl.aspect, static_cast<float>(150.0 / 400.0));
  EXPECT_TRUE(std::isfinite(gl.projectionMatrix[0]));
}

TEST_F(CameraTest, AZoomSetsTheNearPlaneAndAResizeKeepsIt) {
  startView(400, 300);
  glBasic::setProjection(gl, 10, 0.5f, 10000);
  EXPECT_EQ(gl.zNear, 0.5);
  EXPECT_EQ(gl.fovY, 10);
  // The resize is given no field of view or planes, so it has to rebuild the projection from those
  // stored by setProjection.
  glBasic::resizeViewport(gl, 0, 0, 300, 300);
  EXPECT_EQ(gl.zNear, 0.5);
  EXPECT_EQ(gl.fovY, 10);
  EXPECT_EQ(gl.zFar, 10000);
  // The near plane at 0.5: window depth 0 unprojects half a unit ahead.
  const Vector3 p = worldAt(150, 150, 0);
  // (150, 150) is the centre of the 300 by 300 view, where the distance from the eye equals the
  // depth of the near plane.
  EXPECT_NEAR(
      Vektor::vectorLength(Vektor::vectorFromTo(gl.cameraFrame.origin, p)), 0.5,
      1e-3);
}

TEST_F(CameraTest, TheProgramsFormatIsUsable) {
  view = showView(200, 100);
  EXPECT_TRUE(view->hasUsableFormat());
}

// A context without the fixed-function pipeline: the message is shown once
// and everything else goes on with a blank view.
TEST_F(CameraTest,
       WithoutAUsableContextTheMessageIsShownOnceAndNothingIsDrawn) {
  view = std::make_unique<GlView>();
  QSurfaceFormat core = QSurfaceFormat::defaultFormat();
  // A core profile has no fixed-function pipeline. The format has to be set before the view is
  // shown, since the context is created from it.
  core.setProfile(QSurfaceFormat::CoreProfile);
  core.setVersion(3, 3);
  view->setFormat(core);
  view->resize(300, 200);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->context() != nullptr; }));
  // A precondition: if the platform supplied a usable context anyway, the rest would prove
  // nothing.
  ASSERT_FALSE(view->hasUsableFormat());

  // The calls follow the order of a normal session, from setup to picking, and each must cope with
  // the missing context without a second message.
  glBasic::initGl(gl, glBasic::makeGlTarget(*view), messages);
  ogl::initScene(*scene, *renderer, gl);
  glBasic::lookAt(gl, {0, -300, 0}, {0, 0, 0}, {0, 0, 1});
  glBasic::resizeViewport(gl, 0, 0, 200, 100);
  glBasic::setProjection(gl, 10, 0.5f, 10000);
  sim->messages = &messages;
  sim->particleCount = 1;
  ogl::buildScene(*scene, gl.cameraFrame, *sim, renderer->pickedName);
  ogl::renderScene(*scene, *renderer, gl);
  ogl::pickAt(*scene, *renderer, gl, 100, 50, 2, 2, gl.cameraFrame);
  ogl::resolvePick(*renderer);

  EXPECT_FALSE(gl.hasContext);
  EXPECT_EQ(messages.shown,
            std::vector<std::string>{"Could not retrieve pixel format!"});
  EXPECT_EQ(ogl::pickedItem(*renderer), 0);
  // The scene's records are still built without a context, and below, the aspect still follows the
  // resize: 200 / 100 = 2.
  EXPECT_EQ(ogl::itemCount(scene->records), 1);
  EXPECT_EQ(gl.aspect, 2);
}

} // namespace
