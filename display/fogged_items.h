// Items that fog turns wholly into the background and that lie behind
// everything else that shows: leaving them out of the frame changes no
// pixel, and the renderer is spared their fragments (zoomed in, the far side
// of the assembly covers the view several times over).
//
// Why no pixel changes. The fog's colour and the background are both black,
// so a fragment whose fog factor is 0 is black, and blending black over
// black gives black. With the depth test "less" and every fragment writing
// its depth, a fragment that passes after a nearer one has passed is
// impossible; so at every pixel the deep fragments (at or behind the
// nearest left-out one) all pass, if at all, before any shallow one. If
// every deep fragment is black, the deep ones leave the pixel black, and the
// shallow ones pass or fail and blend exactly as without the deep ones. So
// it is enough that every fragment that may be coloured lies in front of a
// cut depth and every left-out item lies behind it, each by a margin far
// above the renderer's rounding.
//
// A fragment's depth and fog coordinate both come from the same point of its
// primitive (the fog coordinate is the eye distance along the view axis), so
// a coloured fragment (fog coordinate short of the fog's end) lies in front
// of the depth of the fog's end, plus the polygon offset of its triangle
// (which only ever pushes back). The cut is therefore that depth plus the
// largest polygon offset of a triangle that may be coloured and may reach
// the view. Anything the argument does not cover turns the leaving out off
// for the frame: a point at or behind the eye (the fog coordinate, an
// absolute value, then no longer follows the depth), a fog range that does
// not end beyond its start, another fog or depth state than the program's,
// and a primitive so steep or small on the screen that the renderer's
// interpolation may stray.
#pragma once

#include "display/scene_items.h"

#include <array>

namespace ogl {

struct FogCut {
  // Whether items can be left out of this frame at all.
  bool active = false;
  // Window depth (0..1) behind which a fully fogged item is left out.
  double depth = 1;
  // The renderer's projection and viewport, read from the context; the
  // projection times the model-view, and the model-view's row that gives
  // the eye's z.
  std::array<double, 16> projection{};
  std::array<double, 16> clipFromWorld{};
  std::array<double, 4> eyeZFromWorld{};
  std::array<double, 4> viewport{};
  // Eye distance from which on the fog factor is 0, with a margin.
  double fogLimit = 0;
};

// Reads the context's state and passes over the drawn items once. Expects
// the context to be current and the scene's fog applied.
FogCut findFogCut(const Scene &scene);

// Whether a drawn item with these corners (a point has one, a line two, a
// triangle three) is left out. Null corners are never passed.
bool leftOutInFog(const FogCut &cut, const ScenePoint *const *corners,
                  int count);

// How many drawn items a frame drawn now would leave out (for tests and
// benchmarks). Expects what findFogCut expects.
std::int32_t leftOutCount(const Scene &scene);

} // namespace ogl
