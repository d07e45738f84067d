/*
 * Brings up a real GL window with the display state around it, and translates between world
 * points, logical window positions and framebuffer pixels. startView comes first: it creates the
 * view and fills the matrices and viewport that the conversions read. Logical positions count from
 * the top left, framebuffer rows from the bottom, so project and readPixel both scale by the
 * device pixel ratio and flip y.
 */
#include "tests/support/gl_fixture.h"

#include <QTest>

#include <cmath>

#include <GL/gl.h>
#include <GL/glu.h>

std::unique_ptr<GlView> showView(int width, int height) {
  auto view = std::make_unique<GlView>();
  view->resize(width, height);
  view->show();
  // These expectations are non-fatal: after a timeout the test is marked failed, yet the view is
  // still returned.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  // initializeGL runs at the first paint after the window is exposed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->context() != nullptr; }));
  return view;
}

Vektor::CoordFrame startUpCamera() {
  Vektor::CoordFrame unit;
  Vektor::initUnitFrame(unit);
  Vektor::CoordFrame camera = unit;
  camera.origin.y = -400;
  camera.ey = unit.ez;
  camera.ez = unit.ey;
  // The turn about x carries the origin from y = -400 to about y = -363, z = 169, and tilts the
  // axes with it.
  return Vektor::rotateFrame(camera, Vektor::Vector3{0, 0, 0},
                             Vektor::Vector3{1, 0, 0}, -25);
}

void GlViewTest::startView(int width, int height) {
  view = showView(width, height);
  const glBasic::GlTarget target = glBasic::makeGlTarget(*view);
  glBasic::initGl(gl, target, messages);
  ogl::initScene(*scene, *renderer, gl);
  // The camera frame must be set before lookAt, which takes its eye point and up direction from
  // it.
  gl.cameraFrame = startUpCamera();
  glBasic::lookAt(gl, gl.cameraFrame.origin, Vektor::Vector3{0, 0, 0},
                  gl.cameraFrame.ey);
  sim->messages = &messages;
  Vektor::initUnitFrame(sim->unitFrame);
}

QPointF GlViewTest::project(const Vektor::Vector3 &world) const {
  GLdouble wx = 0, wy = 0, wz = 0;
  const GLint viewport[4] = {gl.viewport[0], gl.viewport[1], gl.viewport[2],
                             gl.viewport[3]};
  gluProject(world.x, world.y, world.z, gl.modelviewMatrix.data(),
             gl.projectionMatrix.data(), viewport, &wx, &wy, &wz);
  const double ratio = view->devicePixelRatioF();
  // With a viewport 600 high and ratio 2, wy = 450 becomes logical y (600 - 450) / 2 = 75.
  return QPointF(wx / ratio, (gl.viewport[3] - wy) / ratio);
}

Vektor::Vector3 GlViewTest::worldAt(double x, double y, double z) const {
  return glBasic::unprojectPoint(gl, Vektor::Vector3{static_cast<float>(x),
                                                     static_cast<float>(y),
                                                     static_cast<float>(z)});
}

QImage GlViewTest::grab() {
  // Handles queued events first, so that a pending resize or repaint takes effect before the frame
  // is taken.
  QCoreApplication::processEvents();
  return view->grabFramebuffer();
}

std::array<int, 3> GlViewTest::readPixel(QPointF logical) const {
  const double ratio = view->devicePixelRatioF();
  // The floor picks the pixel that contains the point: at ratio 2, logical x 10.25 reads column
  // 20.
  const auto x = static_cast<GLint>(std::floor(logical.x() * ratio));
  const auto y =
      static_cast<GLint>(std::floor(gl.viewport[3] - logical.y() * ratio));
  GLubyte rgba[4] = {0, 0, 0, 0};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2]};
}

void GlViewTest::setPoints(const std::vector<Vektor::Vector3> &positions) {
  ogl::clearItems(*scene);
  std::int32_t name = 0;
  for (const Vektor::Vector3 &p : positions)
    ogl::addPoint(*scene, p, true, 8, ++name);
  // Built once, after the last point is added, so that the index covers the whole list.
  ogl::indexItems(*scene);
}

void GlViewTest::pushFogAway() {
  scene->fogStart = 5000;
  scene->fogEnd = 10000;
  // Fog is state of the GL context, so the context must be current, and the new distances must
  // already be in the scene.
  view->makeCurrent();
  ogl::applyFog(*scene);
}
