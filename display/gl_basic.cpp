/*
 * Sets up the view's GL context, viewport, projection and camera, and converts points between the
 * window and the world. initGl comes first: it stores the target and the context flag that
 * makeContextCurrent tests before the GL calls of the other setters. setViewport records the
 * view's size, from which setProjection takes its ratio, so the viewport is set before the
 * projection. lookAt and setProjection copy the resulting matrices into the ViewState, and
 * unprojectPoint and projectPoint work from these copies without asking GL.
 */
#include "display/gl_basic.h"

#include "simulation/nearest.h"
#include "view/start_view.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace glBasic {

namespace {

double pixelRatio(const ViewState &state) {
  if (state.glTarget.surface == nullptr)
    return 1;
  const double ratio = state.glTarget.surface->devicePixelRatio();
  // A ratio of 0, a negative one or NaN would spoil the scaling and the division in projectPoint,
  // so 1 stands in for it.
  return ratio > 0 ? ratio : 1;
}

std::int32_t toDevicePixels(double logical, double ratio) {
  // Rounds to a whole pixel: 101 logical pixels at ratio 1.25 are 126.25, which becomes 126.
  return static_cast<std::int32_t>(physik::nearest(logical * ratio));
}

} // namespace

bool hasUsableContext(const ViewState &state) {
  return state.hasContext && state.glTarget.surface != nullptr;
}

bool makeContextCurrent(const ViewState &state) {
  if (!hasUsableContext(state))
    return false;
  state.glTarget.surface->makeCurrent();
  return true;
}

GlTarget makeGlTarget(GlSurface &surface) {
  GlTarget target;
  // The target keeps only a pointer, so the surface must outlive it and every ViewState it is
  // copied into.
  target.surface = &surface;
  target.left = 0;
  target.top = 0;
  target.width =
      static_cast<std::int32_t>(physik::nearest(surface.innerWidth()));
  target.height =
      static_cast<std::int32_t>(physik::nearest(surface.innerHeight()));
  return target;
}

bool setupPixelFormat(GlSurface &surface, physik::Messages &messages) {
  if (surface.hasUsableFormat())
    return true;
  messages.showMessage("Could not retrieve pixel format!");
  return false;
}

void initGl(ViewState &state, const GlTarget &target,
            physik::Messages &messages) {
  state.glTarget = target;
  // A null surface ends the test before setupPixelFormat, so it gives no context and no message.
  state.hasContext =
      target.surface != nullptr && setupPixelFormat(*target.surface, messages);
  // Without a context the start-up view is still recorded, so that the
  // numbers stay sensible; every GL call is skipped.
  state.logicalWidth = target.width;
  state.logicalHeight = target.height;
  if (makeContextCurrent(state)) {
    glMatrixMode(GL_MODELVIEW);
    // Only GL's matrix is reset here; the copy in modelviewMatrix is not filled until lookAt,
    // which must run before points are converted.
    glLoadIdentity();
  }
  setViewport(state, 0, 0, target.width, target.height);
  setProjection(state, view::startUpFieldOfView, view::startUpNearPlane,
                view::startUpFarPlane);
}

void swapGlBuffers(ViewState &state) {
  if (hasUsableContext(state))
    state.glTarget.surface->present();
}

void setViewport(ViewState &state, std::int32_t x, std::int32_t y,
                 std::int32_t w, std::int32_t h) {
  // The logical size is recorded before the context check, so that setProjection finds a ratio
  // even without a context.
  state.logicalWidth = w;
  state.logicalHeight = h;
  if (!makeContextCurrent(state))
    return;
  const double ratio = pixelRatio(state);
  glViewport(toDevicePixels(x, ratio), toDevicePixels(y, ratio),
             toDevicePixels(w, ratio), toDevicePixels(h, ratio));
  // GL may clamp a size that is too large and refuses a negative one, so the stored viewport is
  // what GL really holds, not what was asked for.
  GLint readBack[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, readBack);
  for (int k = 0; k < 4; ++k)
    state.viewport[k] = readBack[k];
}

void resizeViewport(ViewState &state, std::int32_t x, std::int32_t y,
                    std::int32_t w, std::int32_t h) {
  setViewport(state, x, y, w, h);
  // setProjection takes the new width/height ratio of the view, so the
  // assembly keeps its proportions after a resize.
  setProjection(state, static_cast<float>(state.fovY),
                static_cast<float>(state.zNear),
                static_cast<float>(state.zFar));
}

void lookAt(ViewState &state, const Vektor::Vector3 &eye,
            const Vektor::Vector3 &target, const Vektor::Vector3 &up) {
  if (!makeContextCurrent(state))
    return;
  glMatrixMode(GL_MODELVIEW);
  // gluLookAt multiplies onto the current matrix; without the identity each new camera would pile
  // up on the last. The up vector must not be parallel to the viewing direction.
  glLoadIdentity();
  gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y,
            up.z);
  glGetDoublev(GL_MODELVIEW_MATRIX, state.modelviewMatrix.data());
}

void setProjection(ViewState &state, float fovYDegrees, float near, float far) {
  // The ratio of the view as it is now; a view of height 0 has none, so the
  // previous ratio (or 1 before the first) is kept.
  if (state.logicalHeight > 0)
    state.aspect = static_cast<float>(static_cast<double>(state.logicalWidth) /
                                      static_cast<double>(state.logicalHeight));
  else if (!(state.aspect > 0))
    state.aspect = 1;
  // Kept even without a context, since resizeViewport passes these values back in and
  // perspectiveOf reads the angle.
  state.fovY = fovYDegrees;
  state.zNear = near;
  state.zFar = far;
  if (!makeContextCurrent(state))
    return;
  // The matrix mode stays at GL_PROJECTION afterwards, so code that changes the modelview matrix
  // next must select it first.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  applyPerspective(state);
  glGetDoublev(GL_PROJECTION_MATRIX, state.projectionMatrix.data());
}

void applyPerspective(const ViewState &state) {
  // Multiplies onto the current matrix, so the caller chooses the matrix mode and loads the
  // starting matrix, as setProjection does.
  gluPerspective(state.fovY, state.aspect, state.zNear, state.zFar);
}

Vektor::Vector3 unprojectPoint(const ViewState &state,
                               const Vektor::Vector3 &p) {
  // p is in logical pixels from the top-left corner; the viewport and the
  // window coordinates of GL are device pixels from the bottom-left corner.
  const double ratio = pixelRatio(state);
  const double winX = static_cast<double>(p.x) * ratio;
  // At ratio 2 in a viewport 1200 high, the logical point (100, 50) becomes (200, 1100). The flip
  // uses the height alone, so it relies on a viewport that starts at 0, as initGl sets it.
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

Vektor::Vector3 projectPoint(const ViewState &state, const Vektor::Vector3 &p) {
  const double ratio = pixelRatio(state);
  GLdouble winX = 0, winY = 0, winZ = 0;
  const GLint viewport[4] = {state.viewport[0], state.viewport[1],
                             state.viewport[2], state.viewport[3]};
  // Fails only for a point in the eye's plane. A point behind the eye still gets a place, with a
  // depth above 1, so callers that care must look at z.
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

view::Perspective perspectiveOf(const ViewState &state) {
  // The size is in logical pixels, like the points projectPoint returns. At height 0 the ratio is
  // the one setProjection kept, not width over height.
  return {state.fovY, state.aspect, static_cast<double>(state.logicalWidth),
          static_cast<double>(state.logicalHeight)};
}

} // namespace glBasic
