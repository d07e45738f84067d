// The flat oblique projection of the assembly and its axis gauge. The flat
// view keeps its own drawing state (the projection frame, the view's centre
// and where it last drew each particle), so that the simulation state holds
// only the simulation; the window owns one FlatView and passes it on.
#pragma once

#include "flatview/picture.h"
#include "simulation/state.h"
#include "vector/vector3.h"

#include <array>
#include <cstdint>

namespace flatview {

// Where the last flat draw put one particle's point: its offset from the
// centre the picture was drawn about.
struct FlatPoint {
  float flatX = 0;
  float flatY = 0;
};

struct FlatView {
  // By particle number; they move with the particles when one is removed.
  std::array<FlatPoint, physik::maxParticles + 1> points{};
  // The projection: a point q is drawn at the x and y of
  // fromFrameCoords(q, flatFrame). Each draw sets the origin to the
  // picture's centre; the gauge's drag sets the axes.
  Vektor::CoordFrame flatFrame{};
  // Half the view's size in pixels, rounded with halves to even: set by the
  // window whenever the view's size changes.
  std::int32_t flatCentreX = 0;
  std::int32_t flatCentreY = 0;
  // flatCentreX and flatCentreY as they were at the last flat draw: the
  // centre the points on show were drawn about, which a resize since then
  // has not moved.
  std::int32_t drawnCentreX = 0;
  std::int32_t drawnCentreY = 0;
  bool drawnOnce = false;
  // The picture the flat view draws into (the window's view).
  Picture *flatPicture = nullptr;
};

// The start-up projection (view/start_view.h) and the picture drawn on.
void initFlatView(FlatView &view, const Vektor::CoordFrame &unitFrame,
                  Picture *picture);

// Counters, springs, particle circles, the squares of pinned particles and
// the pull's line, histogram strip with scale, and the wrap box's two
// faces; records where each particle was drawn.
void drawFlatView(FlatView &view, const physik::SimulationState &sim,
                  Picture &picture);

// The three axis arrows of the flat projection frame.
void drawAxisGauge(const FlatView &view, Picture &picture);

// The point of particle i on the flat picture on show, in pixels of the
// view. Before the first flat draw every point lies at the view's centre.
double flatPointX(const FlatView &view, int i);
double flatPointY(const FlatView &view, int i);

// Particle `removed` of `countBefore` has gone: the points above it move
// down one number, as the particle records do; the last stays in its slot.
void removeFlatPoint(FlatView &view, int removed, int countBefore);

} // namespace flatview
