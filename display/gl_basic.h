// The OpenGL context of the 3-D view, its viewport, perspective projection
// and look-at camera, with copies of the resulting matrices.
// Positions and sizes passed in are logical pixels; the conversion to device
// pixels happens here.
#pragma once

#include "display/gl_surface.h"
#include "simulation/host.h"
#include "vector/vector3.h"
#include "view/pointer_plane.h"

#include <array>
#include <cstdint>

namespace glBasic {

struct GlTarget {
  GlSurface *surface = nullptr;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct ViewState {
  GlTarget glTarget;
  // Whether a usable context was had; without one every GL call is skipped
  // and the view stays blank.
  bool hasContext = false;
  // x, y, width, height in device pixels, as read back from the renderer.
  std::array<std::int32_t, 4> viewport{};
  // Width and height of the last setViewport, in logical pixels: the
  // projection's width/height ratio follows them.
  std::int32_t logicalWidth = 0;
  std::int32_t logicalHeight = 0;
  std::array<double, 16> modelviewMatrix{};
  std::array<double, 16> projectionMatrix{};
  double fovY = 0;
  double aspect = 0;
  double zNear = 0;
  double zFar = 0;
  // origin = eye, ex right, ey up, ez viewing direction.
  Vektor::CoordFrame cameraFrame{};
};

// Whether the view has a usable context; without one every GL call is
// skipped and the view stays blank.
bool hasUsableContext(const ViewState &state);
// The one context check: the view's context is made current before every
// batch of GL calls (in the timer tick or a mouse handler another context
// may be current). Returns false, making nothing current, when there is no
// usable context.
bool makeContextCurrent(const ViewState &state);

GlTarget makeGlTarget(GlSurface &surface);
// Shows "Could not retrieve pixel format!" once when the surface has no
// usable format. Returns whether it has one.
bool setupPixelFormat(GlSurface &surface, physik::Messages &messages);
void initGl(ViewState &state, const GlTarget &target,
            physik::Messages &messages);
void swapGlBuffers(ViewState &state);
void setViewport(ViewState &state, std::int32_t x, std::int32_t y,
                 std::int32_t w, std::int32_t h);
void resizeViewport(ViewState &state, std::int32_t x, std::int32_t y,
                    std::int32_t w, std::int32_t h);
void lookAt(ViewState &state, const Vektor::Vector3 &eye,
            const Vektor::Vector3 &target, const Vektor::Vector3 &up);
void setProjection(ViewState &state, float fovYDegrees, float near, float far);
// Raw gluPerspective with the stored values; the context must be current.
void applyPerspective(const ViewState &state);
// p: logical pixels from the top-left corner, window depth in [0, 1].
Vektor::Vector3 unprojectPoint(const ViewState &state,
                               const Vektor::Vector3 &p);
// The inverse: where world point p lands with the stored matrices, in
// logical pixels from the top-left corner, with its window depth as z.
// (0, 0, 0) when the point has no place in the window (it lies in the
// eye's plane).
Vektor::Vector3 projectPoint(const ViewState &state, const Vektor::Vector3 &p);
// The perspective of the last setProjection over the view's logical size.
view::Perspective perspectiveOf(const ViewState &state);

} // namespace glBasic
