#include "display/gl_basic.h"

#include "simulation/nearest.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace glBasic {

namespace {

// The view's context is made current before every batch of GL calls: in the
// timer tick or a mouse handler another context may be current. Returns
// false when there is no usable context, in which case nothing is drawn.
bool useContext(const State &state) {
  if (!state.glContext || state.glTarget.hDC == nullptr)
    return false;
  state.glTarget.hDC->makeCurrent();
  return true;
}

double pixelRatio(const State &state) {
  if (state.glTarget.hDC == nullptr)
    return 1;
  const double ratio = state.glTarget.hDC->devicePixelRatio();
  return ratio > 0 ? ratio : 1;
}

std::int32_t toDevicePixels(double logical, double ratio) {
  return static_cast<std::int32_t>(physik::nearest(logical * ratio));
}

} // namespace

GlTarget makeGlTarget(GlSurface &surface) {
  GlTarget target;
  target.hDC = &surface;
  target.left = 0;
  target.top = 0;
  target.width =
      static_cast<std::int32_t>(physik::nearest(surface.innerWidth()));
  target.height =
      static_cast<std::int32_t>(physik::nearest(surface.innerHeight()));
  return target;
}

bool setupPixelFormat(GlSurface &hDC, physik::Messages &messages) {
  if (hDC.hasUsableFormat())
    return true;
  messages.showMessage("Could not retrieve pixel format!");
  return false;
}

void initGl(State &state, const GlTarget &target, physik::Messages &messages) {
  state.glTarget = target;
  state.glContext =
      target.hDC != nullptr && setupPixelFormat(*target.hDC, messages);
  // Without a context the start-up view is still recorded, so that the
  // numbers stay sensible; every GL call is skipped.
  state.logicalWidth = target.width;
  state.logicalHeight = target.height;
  if (useContext(state)) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  setViewport(state, 0, 0, target.width, target.height);
  setProjection(state, 80, 0.1f, 10000);
}

void swapGlBuffers(State &state) {
  if (state.glContext && state.glTarget.hDC != nullptr)
    state.glTarget.hDC->present();
}

void setViewport(State &state, std::int32_t x, std::int32_t y, std::int32_t w,
                 std::int32_t h) {
  state.logicalWidth = w;
  state.logicalHeight = h;
  if (!useContext(state))
    return;
  const double ratio = pixelRatio(state);
  glViewport(toDevicePixels(x, ratio), toDevicePixels(y, ratio),
             toDevicePixels(w, ratio), toDevicePixels(h, ratio));
  GLint readBack[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, readBack);
  for (int k = 0; k < 4; ++k)
    state.viewport[k] = readBack[k];
}

void resizeViewport(State &state, std::int32_t x, std::int32_t y,
                    std::int32_t w, std::int32_t h) {
  setViewport(state, x, y, w, h);
  // setProjection takes the new width/height ratio of the view, so the
  // assembly keeps its proportions after a resize.
  setProjection(state, static_cast<float>(state.fovY),
                static_cast<float>(state.zNear),
                static_cast<float>(state.zFar));
}

void lookAt(State &state, const Vektor::Vector3 &eye,
            const Vektor::Vector3 &target, const Vektor::Vector3 &up) {
  if (!useContext(state))
    return;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y,
            up.z);
  glGetDoublev(GL_MODELVIEW_MATRIX, state.modelviewMatrix.data());
}

void setProjection(State &state, float fovYDegrees, float near, float far) {
  // The ratio of the view as it is now; a view of height 0 has none, so the
  // previous ratio (or 1 before the first) is kept.
  if (state.logicalHeight > 0)
    state.aspect = static_cast<float>(static_cast<double>(state.logicalWidth) /
                                      static_cast<double>(state.logicalHeight));
  else if (!(state.aspect > 0))
    state.aspect = 1;
  state.fovY = fovYDegrees;
  state.zNear = near;
  state.zFar = far;
  if (!useContext(state))
    return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  applyPerspective(state);
  glGetDoublev(GL_PROJECTION_MATRIX, state.projectionMatrix.data());
}

void applyPerspective(const State &state) {
  gluPerspective(state.fovY, state.aspect, state.zNear, state.zFar);
}

Vektor::Vector3 unprojectPoint(const State &state, const Vektor::Vector3 &p) {
  // p is in logical pixels from the top-left corner; the viewport and the
  // window coordinates of GL are device pixels from the bottom-left corner.
  const double ratio = pixelRatio(state);
  const double winX = static_cast<double>(p.x) * ratio;
  const double winY =
      static_cast<double>(state.viewport[3]) - static_cast<double>(p.y) * ratio;
  const double winZ = p.z;
  GLdouble ox = 0, oy = 0, oz = 0;
  const GLint viewport[4] = {state.viewport[0], state.viewport[1],
                             state.viewport[2], state.viewport[3]};
  gluUnProject(winX, winY, winZ, state.modelviewMatrix.data(),
               state.projectionMatrix.data(), viewport, &ox, &oy, &oz);
  return Vektor::Vector3{static_cast<float>(ox), static_cast<float>(oy),
                         static_cast<float>(oz)};
}

Vektor::Vector3 projectPoint(const State &state, const Vektor::Vector3 &p) {
  const double ratio = pixelRatio(state);
  GLdouble winX = 0, winY = 0, winZ = 0;
  const GLint viewport[4] = {state.viewport[0], state.viewport[1],
                             state.viewport[2], state.viewport[3]};
  if (gluProject(p.x, p.y, p.z, state.modelviewMatrix.data(),
                 state.projectionMatrix.data(), viewport, &winX, &winY,
                 &winZ) != GL_TRUE)
    return Vektor::Vector3{0, 0, 0};
  return Vektor::Vector3{
      static_cast<float>(winX / ratio),
      static_cast<float>((static_cast<double>(state.viewport[3]) - winY) /
                         ratio),
      static_cast<float>(winZ)};
}

} // namespace glBasic
