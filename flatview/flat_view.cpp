/*
 * Projects the simulation state through one coordinate frame onto a 2-D picture, and draws the
 * three axes of that frame as a gauge. A draw first centres the frame on the picture and notes the
 * view's centre, then paints in layers, later ones over earlier ones. While painting the particles
 * it stores their offsets in the view. The point queries add those offsets to the noted centre, so
 * they answer for the picture on show even after the view's size has changed. Removing a particle
 * shifts the stored offsets to match.
 */
#include "flatview/flat_view.h"

#include "simulation/nearest.h"
#include "simulation/pull.h"
#include "simulation/time_step.h"
#include "view/start_view.h"

namespace flatview {

namespace {

using physik::Particle;
using physik::SimulationState;

constexpr Rgb particleGrey{128, 128, 128};
constexpr Rgb evenBinColour{200, 200, 0};
constexpr Rgb oddBinColour{200, 200, 128};
constexpr Rgb boxColour{0, 0, 0};
constexpr Rgb xAxisColour{255, 0, 0};
constexpr Rgb yAxisColour{0, 0, 255};
constexpr Rgb zAxisColour{0, 255, 0};
// A pinned particle's circle sits in a square of this colour, and the
// pull's line runs from its particle to its anchor in the other: on the
// white picture both stand out from the grey circles and black springs to
// any eye, the square by its shape.
constexpr Rgb pinSquareColour{0, 0, 255};
constexpr Rgb pullLineColour{255, 0, 255};

constexpr double particleRadius = 7.5;
// 10.5 pixels, which leaves a gap of 3 between the circle's edge and the square's sides.
constexpr double pinSquareHalfSide = particleRadius + 3;
constexpr double stripLeft = 4;
constexpr double stripBaseline = 205;
constexpr int scaleMarkStep = 20;
constexpr double gaugeArrowLength = 20;

// The wrap box spans -250 .. 250 on every axis; only its two faces at
// y = -250 and y = 250 are outlined, each as a closed loop of four corners.
constexpr float half = 250;
// Corners 0 to 3 lie at y = -250 and 4 to 7 at y = 250. Within each four, neighbours differ in one
// coordinate, so joining them in order gives a rectangle without diagonals; reordering them would
// break the outline.
constexpr Vektor::Vector3 boxCorners[8] = {
    {-half, -half, -half}, {-half, -half, half}, {half, -half, half},
    {half, -half, -half},  {-half, half, -half}, {-half, half, half},
    {half, half, half},    {half, half, -half},
};

void drawSprings(const Vektor::CoordFrame &frame, const SimulationState &state,
                 Picture &picture) {
  for (int i = 1; i <= state.particleCount; ++i) {
    const Particle &from = state.particles[i];
    // Starting at i + 1 visits each pair once and reads just the half of the bond table with i <
    // j.
    for (int j = i + 1; j <= state.particleCount; ++j) {
      if (!state.bonds[i][j])
        continue;
      // Towards the nearest image of j, so that a spring across the wrap
      // boundary does not cut through the whole picture.
      const Vektor::Vector3 a = Vektor::fromFrameCoords(from.position, frame);
      // The end point is the start plus the wrapped difference, not j's own position. With a
      // period of 500, a spring from x = 240 to a particle at x = -240 ends at x = 260, so it may
      // stop at a place where no circle is drawn.
      const Vektor::Vector3 b = Vektor::fromFrameCoords(
          Vektor::addVectors(
              from.position,
              physik::wrappedDelta(state, from, state.particles[j])),
          frame);
      picture.line(a.x, a.y, b.x, b.y);
    }
  }
}

void drawParticles(FlatView &view, const SimulationState &state,
                   Picture &picture) {
  const Vektor::CoordFrame &frame = view.flatFrame;
  for (int i = 1; i <= state.particleCount; ++i) {
    const Vektor::Vector3 p =
        Vektor::fromFrameCoords(state.particles[i].position, frame);
    // The mouse handlers find particles by these offsets, so they must be the
    // points the user sees.
    FlatPoint &point = view.points[i];
    // The offset is taken before the centre is rounded for the circle, and it is stored even when
    // the circle is left out below, so no particle keeps an offset from an earlier draw.
    point.flatX = static_cast<float>(double(p.x) - double(frame.origin.x));
    point.flatY = static_cast<float>(double(p.y) - double(frame.origin.y));
    const double cx = physik::nearest(p.x);
    const double cy = physik::nearest(p.y);
    if (fitsCircleCentre(cx) && fitsCircleCentre(cy))
      picture.circle(cx, cy, particleRadius, particleGrey);
  }
}

void drawPinsAndPull(const Vektor::CoordFrame &frame,
                     const SimulationState &state, Picture &picture) {
  for (int i = 1; i <= state.particleCount; ++i) {
    if (!state.particles[i].pinned)
      continue;
    const Vektor::Vector3 p =
        Vektor::fromFrameCoords(state.particles[i].position, frame);
    const double left = double(p.x) - pinSquareHalfSide;
    const double right = double(p.x) + pinSquareHalfSide;
    const double top = double(p.y) - pinSquareHalfSide;
    const double bottom = double(p.y) + pinSquareHalfSide;
    picture.line(left, top, right, top, pinSquareColour);
    picture.line(right, top, right, bottom, pinSquareColour);
    picture.line(right, bottom, left, bottom, pinSquareColour);
    picture.line(left, bottom, left, top, pinSquareColour);
  }
  // The pull's particle number is used as an index only once a pull is known to be active.
  if (!physik::pulling(state))
    return;
  const Vektor::Vector3 from = Vektor::fromFrameCoords(
      state.particles[state.pull.particle].position, frame);
  const Vektor::Vector3 to = Vektor::fromFrameCoords(state.pull.anchor, frame);
  picture.line(from.x, from.y, to.x, to.y, pullLineColour);
}

void drawHistogramStrip(const SimulationState &state, Picture &picture) {
  for (int k = 0; k <= state.histogramBins; ++k) {
    const Rgb colour = k % 2 == 0 ? evenBinColour : oddBinColour;
    // Bin k is one pixel wide, starting at x = k + 4. The height is negative because y grows
    // downwards: a count of 30 in bin 20 fills x = 24 to 25 from y = 205 up to y = 175.
    picture.box(k + stripLeft, stripBaseline, 1, -double(state.histogram[k]),
                colour);
  }
  for (int k = 0; k <= state.histogramBins; k += scaleMarkStep) {
    // Setting the point also moves the text position there, which is what places the number beside
    // its mark; the two calls must stay in this order.
    picture.point(k + stripLeft, stripBaseline);
    picture.printNumber(k);
  }
}

void drawBoxFace(const Vektor::Vector3 (&corner)[4], Picture &picture) {
  for (int c = 0; c < 4; ++c) {
    const Vektor::Vector3 &from = corner[c];
    // The remainder leads from corner 3 back to corner 0 and closes the loop.
    const Vektor::Vector3 &to = corner[(c + 1) % 4];
    picture.line(from.x, from.y, to.x, to.y, boxColour);
  }
}

void drawWrapBox(const Vektor::CoordFrame &frame, Picture &picture) {
  Vektor::Vector3 projected[8];
  for (int c = 0; c < 8; ++c)
    projected[c] = Vektor::fromFrameCoords(boxCorners[c], frame);
  const Vektor::Vector3 nearFace[4] = {projected[0], projected[1], projected[2],
                                       projected[3]};
  const Vektor::Vector3 farFace[4] = {projected[4], projected[5], projected[6],
                                      projected[7]};
  drawBoxFace(nearFace, picture);
  drawBoxFace(farFace, picture);
}

// Uses just the x and y of the axis, so an arrow shortens as its axis turns towards the viewer: a
// unit axis with x = 0.6 and y = 0 gives 12 pixels instead of 20.
void drawArrow(double cx, double cy, const Vektor::Vector3 &axis, Rgb colour,
               Picture &picture) {
  picture.line(cx, cy, cx + gaugeArrowLength * axis.x,
               cy + gaugeArrowLength * axis.y, colour);
}

} // namespace

// Stores the picture's address without taking ownership. The drawn points and centres are left
// alone, so until the first draw the point queries fall back on the view's current centre.
void initFlatView(FlatView &view, const Vektor::CoordFrame &unitFrame,
                  Picture *picture) {
  view.flatFrame = view::startUpFlatFrame(unitFrame);
  view.flatPicture = picture;
}

void drawFlatView(FlatView &view, const SimulationState &state,
                  Picture &picture) {
  // The origin must be set before anything is projected, since the drawing helpers take their
  // positions from this frame and drawParticles subtracts the same origin again.
  view.flatFrame.origin.x = static_cast<float>(picture.scaleWidth() / 2);
  view.flatFrame.origin.y = static_cast<float>(picture.scaleHeight() / 2);
  // Noted together with the offsets recorded below, so that both belong to the same draw.
  view.drawnCentreX = view.flatCentreX;
  view.drawnCentreY = view.flatCentreY;
  view.drawnOnce = true;
  picture.clear();
  // The two counters come straight after clearing, while the text position is still at the
  // top-left corner; the histogram's marks move it later.
  picture.printNumber(state.particleCount);
  picture.printNumber(static_cast<double>(state.stepCount));
  drawSprings(view.flatFrame, state, picture);
  drawParticles(view, state, picture);
  drawPinsAndPull(view.flatFrame, state, picture);
  drawHistogramStrip(state, picture);
  drawWrapBox(view.flatFrame, picture);
}

void drawAxisGauge(const FlatView &view, Picture &picture) {
  picture.clear();
  const double cx = picture.scaleWidth() / 2;
  const double cy = picture.scaleHeight() / 2;
  drawArrow(cx, cy, view.flatFrame.ex, xAxisColour, picture);
  drawArrow(cx, cy, view.flatFrame.ey, yAxisColour, picture);
  drawArrow(cx, cy, view.flatFrame.ez, zAxisColour, picture);
}

double flatPointX(const FlatView &view, int i) {
  // If a particle was drawn 12.5 right of a centre at 400, the answer stays 412.5 when a resize
  // moves the current centre to 500, until the next draw.
  const std::int32_t centre =
      view.drawnOnce ? view.drawnCentreX : view.flatCentreX;
  return static_cast<double>(view.points[i].flatX) + centre;
}

double flatPointY(const FlatView &view, int i) {
  const std::int32_t centre =
      view.drawnOnce ? view.drawnCentreY : view.flatCentreY;
  return static_cast<double>(view.points[i].flatY) + centre;
}

void removeFlatPoint(FlatView &view, int removed, int countBefore) {
  // Runs upwards so that each slot is read before it is overwritten. Removing 3 of 5 copies 4 to
  // 3, 5 to 4 and then slot 6 to 5; the array's extra element keeps that last read in range even
  // with the full number of particles.
  for (int i = removed; i < countBefore; ++i)
    view.points[i] = view.points[i + 1];
}

} // namespace flatview
