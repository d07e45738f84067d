#include "display/fogged_items.h"

#include "display/draw_items.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace ogl {

namespace {

// The margins, far above the renderer's single-precision rounding (about
// 6e-8 in depth, a few millionths of the eye distance) for primitives no
// steeper than maxSlope:
// - an item counts as fully fogged from 1.001 times the fog's end on;
constexpr double fogMargin = 1e-3;
// - depths are compared with this much room (about 170 steps of a 24-bit
//   depth buffer);
constexpr double depthMargin = 1e-5;
// - a primitive whose window depth changes faster than this per pixel is
//   steep or small enough on the screen for its interpolation to stray;
constexpr double maxSlope = 1e-3;
// - the polygon offset's unit, with room (one step of a 24-bit buffer is
//   2^-24);
constexpr double offsetUnits = 16.0 / 16777216.0;
// - wide lines and smooth points reach a few pixels beyond their ends.
constexpr double viewSlack = 8;

struct Window {
  double x = 0;
  double y = 0;
  double z = 0;
  // Eye distance along the view axis: the fog coordinate.
  double eyeDistance = 0;
  // In front of the eye, where the fog coordinate follows the depth.
  bool inFront = false;
};

Window windowOf(const FogCut &cut, const ScenePoint &point) {
  const double v[4] = {point.position.x, point.position.y, point.position.z, 1};
  const std::array<double, 16> &m = cut.clipFromWorld;
  const std::array<double, 4> &e = cut.eyeZFromWorld;
  const double eyeZ = e[0] * v[0] + e[1] * v[1] + e[2] * v[2] + e[3] * v[3];
  double clip[4];
  for (int r = 0; r < 4; ++r)
    clip[r] =
        m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
  Window w;
  w.eyeDistance = std::fabs(eyeZ);
  w.inFront = eyeZ < 0 && clip[3] > 0;
  if (!w.inFront)
    return w;
  w.x = cut.viewport[0] + (clip[0] / clip[3] * 0.5 + 0.5) * cut.viewport[2];
  w.y = cut.viewport[1] + (clip[1] / clip[3] * 0.5 + 0.5) * cut.viewport[3];
  w.z = clip[2] / clip[3] * 0.5 + 0.5;
  return w;
}

// The window depth of an eye distance on the view axis.
double depthAt(const FogCut &cut, double eyeDistance) {
  const std::array<double, 16> &p = cut.projection;
  const double z = p[10] * -eyeDistance + p[14];
  const double w = p[11] * -eyeDistance + p[15];
  return z / w * 0.5 + 0.5;
}

// What one drawn primitive tells: its corners in the window, how fast its
// depth changes per pixel, whether it may reach the view.
struct Primitive {
  std::array<Window, 3> corners{};
  int count = 0;
  bool inFront = true;
  bool fullyFogged = true;
  double slope = 0;
  double nearestDepth = 2;
  bool mayReachView = false;
};

Primitive primitiveOf(const FogCut &cut, const ScenePoint *const *points,
                      int count) {
  Primitive p;
  p.count = count;
  for (int k = 0; k < count; ++k) {
    const Window w = windowOf(cut, *points[k]);
    p.corners[static_cast<std::size_t>(k)] = w;
    p.inFront = p.inFront && w.inFront;
    p.fullyFogged = p.fullyFogged && w.eyeDistance >= cut.fogLimit;
    p.nearestDepth = std::min(p.nearestDepth, w.z);
  }
  if (!p.inFront)
    return p;
  const Window &a = p.corners[0];
  if (count == 2) {
    const Window &b = p.corners[1];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    p.slope = length > 0 ? std::fabs(b.z - a.z) / length : INFINITY;
  } else if (count == 3) {
    const Window &b = p.corners[1];
    const Window &c = p.corners[2];
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy;
    const double ny = uz * vx - ux * vz;
    const double nz = ux * vy - uy * vx;
    // Both ways of taking the offset's slope (the larger gradient or their
    // length) are at most the sum of the two.
    p.slope =
        nz != 0 ? (std::fabs(nx) + std::fabs(ny)) / std::fabs(nz) : INFINITY;
  }
  bool left = true, right = true, below = true, above = true;
  for (int k = 0; k < count; ++k) {
    const Window &w = p.corners[static_cast<std::size_t>(k)];
    left = left && w.x < cut.viewport[0] - viewSlack;
    right = right && w.x > cut.viewport[0] + cut.viewport[2] + viewSlack;
    below = below && w.y < cut.viewport[1] - viewSlack;
    above = above && w.y > cut.viewport[1] + cut.viewport[3] + viewSlack;
  }
  p.mayReachView = !(left || right || below || above);
  return p;
}

// Fog, depth test and colours as the program sets them, which the argument
// takes for granted. Any blending keeps black over black black; a logic
// operation need not.
bool programsRenderState(const Scene &scene) {
  if (!(static_cast<double>(scene.fogEnd) > scene.fogStart) ||
      !glIsEnabled(GL_FOG) || !glIsEnabled(GL_DEPTH_TEST) ||
      glIsEnabled(GL_STENCIL_TEST) || glIsEnabled(GL_ALPHA_TEST) ||
      glIsEnabled(GL_SCISSOR_TEST) || glIsEnabled(GL_COLOR_LOGIC_OP))
    return false;
  GLint mode = 0, hint = 0, source = 0, depthFunc = 0;
  GLboolean depthWrites = GL_FALSE;
  glGetIntegerv(GL_FOG_MODE, &mode);
  glGetIntegerv(GL_FOG_HINT, &hint);
  glGetIntegerv(GL_FOG_COORD_SRC, &source);
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  GLfloat fogColour[4] = {1, 1, 1, 1};
  GLfloat clearColour[4] = {1, 1, 1, 1};
  GLfloat fog[2] = {0, 0};
  GLdouble depthRange[2] = {1, 0};
  glGetFloatv(GL_FOG_COLOR, fogColour);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
  glGetFloatv(GL_FOG_START, &fog[0]);
  glGetFloatv(GL_FOG_END, &fog[1]);
  glGetDoublev(GL_DEPTH_RANGE, depthRange);
  const bool black = fogColour[0] == 0 && fogColour[1] == 0 &&
                     fogColour[2] == 0 && clearColour[0] == 0 &&
                     clearColour[1] == 0 && clearColour[2] == 0;
  return mode == GL_LINEAR && hint == GL_NICEST &&
         source == GL_FRAGMENT_DEPTH && depthFunc == GL_LESS &&
         depthWrites == GL_TRUE && black && fog[0] == scene.fogStart &&
         fog[1] == scene.fogEnd && depthRange[0] == 0 && depthRange[1] == 1;
}

// Calls visit(corners, count) for every drawn item that names its points.
template <class Visit> void forEachDrawnItem(const Scene &scene, Visit visit) {
  const SceneRecords &records = scene.records;
  for (std::int32_t k = 1; k <= records.drawnTriangles.count; ++k) {
    const SceneTriangle &t =
        records.triangles.at[records.drawnTriangles.numbers[k]];
    const ScenePoint *corners[3] = {referencedPoint(scene, t.a),
                                    referencedPoint(scene, t.b),
                                    referencedPoint(scene, t.c)};
    if (corners[0] != nullptr && corners[1] != nullptr && corners[2] != nullptr)
      visit(corners, 3);
  }
  for (std::int32_t k = 1; k <= records.drawnLines.count; ++k) {
    const SceneLine &l = records.lines.at[records.drawnLines.numbers[k]];
    const ScenePoint *ends[2] = {referencedPoint(scene, l.from),
                                 referencedPoint(scene, l.to)};
    if (ends[0] != nullptr && ends[1] != nullptr)
      visit(ends, 2);
  }
  for (std::int32_t k = 1; k <= records.drawnPoints.count; ++k) {
    const ScenePoint *point[1] = {
        &records.points.at[records.drawnPoints.numbers[k]]};
    visit(point, 1);
  }
}

// A fully fogged primitive, flat enough for its fog coordinate to stay
// beyond the fog's end at every fragment.
bool certainlyBlack(const Primitive &p) {
  return p.inFront && p.fullyFogged && p.slope <= maxSlope;
}

} // namespace

FogCut findFogCut(const Scene &scene) {
  FogCut cut;
  if (!programsRenderState(scene))
    return cut;
  std::array<double, 16> modelview{};
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
  glGetDoublev(GL_PROJECTION_MATRIX, cut.projection.data());
  // Column-major: element (row r, column c) at 4 c + r.
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      double sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += cut.projection[static_cast<std::size_t>(4 * k + r)] *
               modelview[static_cast<std::size_t>(4 * c + k)];
      cut.clipFromWorld[static_cast<std::size_t>(4 * c + r)] = sum;
    }
    cut.eyeZFromWorld[static_cast<std::size_t>(c)] =
        modelview[static_cast<std::size_t>(4 * c + 2)];
  }
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  for (int k = 0; k < 4; ++k)
    cut.viewport[static_cast<std::size_t>(k)] = viewport[k];
  cut.fogLimit = static_cast<double>(scene.fogEnd) * (1 + fogMargin);

  bool usable = true;
  double largestOffset = 0;
  forEachDrawnItem(scene, [&](const ScenePoint *const *corners, int count) {
    // Once the frame cannot leave anything out, the rest need not be seen.
    if (!usable)
      return;
    const Primitive p = primitiveOf(cut, corners, count);
    if (!p.inFront) {
      usable = false;
      return;
    }
    if (certainlyBlack(p) || !p.mayReachView)
      return;
    // May be coloured: its depth must follow its fog coordinate closely.
    if (p.slope > maxSlope) {
      usable = false;
      return;
    }
    // Only polygons are offset; lines and points are not.
    if (count == 3)
      largestOffset = std::max(largestOffset, p.slope + offsetUnits);
  });
  if (!usable)
    return cut;
  // One margin for the renderer's rounding of each side, one for the
  // comparison in the depth buffer's steps.
  cut.depth = depthAt(cut, cut.fogLimit) + largestOffset + 3 * depthMargin;
  cut.active = cut.depth < 1;
  return cut;
}

bool leftOutInFog(const FogCut &cut, const ScenePoint *const *corners,
                  int count) {
  if (!cut.active)
    return false;
  const Primitive p = primitiveOf(cut, corners, count);
  return certainlyBlack(p) && p.nearestDepth >= cut.depth;
}

std::int32_t leftOutCount(const Scene &scene) {
  const FogCut cut = findFogCut(scene);
  std::int32_t count = 0;
  forEachDrawnItem(scene, [&](const ScenePoint *const *corners, int n) {
    count += leftOutInFog(cut, corners, n) ? 1 : 0;
  });
  return count;
}

} // namespace ogl
