/*
 * Each build empties the scene, appends records for the current simulation state and then lists
 * the drawn ones. Particles go in first, while the table is empty, so that point numbers and
 * particle indices agree. The later helpers append vertex-only points of their own that lend their
 * places to lines and triangles. An add call returns 0 once the scene is full, so a record is
 * repainted only after its number has been checked. The depth range gathered with the particles
 * ends up as the fog range.
 */
#include "display/scene_build.h"

#include "display/colour_scheme.h"
#include "simulation/pull.h"

namespace ogl {

namespace {

using Vektor::Vector3;

constexpr bool drawn = true;
constexpr bool vertexOnly = false;
// Palette entries. They must not be 0, since indexItems leaves records of colour 0 out of the draw
// lists.
constexpr std::int32_t blue = 5;
constexpr std::int32_t green = 8;

// Alpha is left alone, so it stays the palette entry's.
void paintWith(Rgba &paint, const Rgb &colour) {
  paint.red = colour.red;
  paint.green = colour.green;
  paint.blue = colour.blue;
}

// Points 1..particleCount are the particles, so a point's number is its
// particle's index. Returns the depth range seen from the camera.
void addParticlePoints(Scene &scene, const Vektor::CoordFrame &camera,
                       const physik::SimulationState &sim, std::int32_t picked,
                       float &minDepth, float &maxDepth) {
  for (std::int32_t i = 1; i <= sim.particleCount; ++i) {
    const physik::Particle &particle = sim.particles[i];
    const std::int32_t n = addPoint(scene, particle.position, drawn, green, i);
    // Nothing is removed during a build, so once one particle is dropped all later ones are too,
    // and none of them widens the depth range.
    if (n == 0)
      continue;
    Rgba &point = scene.records.points.at[n].look.paint;
    // The kind is tested before the mark, so a marked face centre ends with green 0 and blue 1.
    // Both leave red free to show the force.
    if (particle.kind == physik::faceCentreKind) {
      point.green = 1;
      point.blue = 1;
    }
    if (particle.marked) {
      point.green = 0;
      point.blue = 1;
    }
    // A particle that raises the maximum is not compared with the minimum.
    const float d = Vektor::toFrameCoords(particle.position, camera).z;
    if (d > maxDepth)
      maxDepth = d;
    else if (d < minDepth)
      minDepth = d;
    const float force = Vektor::vectorLength(sim.forces[i]);
    // The other schemes replace the whole colour: picked wins over marked, and marked over the
    // force.
    if (scene.colourScheme != ColourScheme::standard) {
      paintWith(point, picked == i ? pickedColour
                       : particle.marked
                           ? markedColour
                           : forceColour(scene.colourScheme, force));
      continue;
    }
    const float red = static_cast<float>(force * forceScaleFactor);
    point.red = red > 1 ? 1 : red;
    if (picked == i)
      point.red = 1;
  }
}

void addBonds(Scene &scene, const physik::SimulationState &sim,
              std::int32_t picked) {
  for (std::int32_t i = 1; i <= sim.particleCount; ++i) {
    const Vector3 &from = sim.particles[i].position;
    // Only the half with j above i is read, so a spring gives one line, not two.
    for (std::int32_t j = i + 1; j <= sim.particleCount; ++j) {
      if (!sim.bonds[i][j])
        continue;
      const Vector3 &to = sim.particles[j].position;
      // The ends are new points, so each spring takes three of the scene's maxItems records.
      const std::int32_t pa = addPoint(scene, from, vertexOnly, blue, 0);
      const std::int32_t pb = addPoint(scene, to, vertexOnly, blue, 0);
      const std::int32_t n = addLine(scene, pa, pb, drawn, green, 0);
      if (n == 0)
        continue;
      Rgba &line = scene.records.lines.at[n].look.paint;
      // The plain distance, without the wrap-around.
      const float length = Vektor::vectorLength(Vektor::vectorFromTo(from, to));
      if (scene.colourScheme != ColourScheme::standard) {
        paintWith(line, picked == i ? pickedColour : springColour(length));
        continue;
      }
      // No lower bound: a compressed spring's negative green shows as 0.
      constexpr double shortest = springScaleMiddle - springScaleSpan / 2;
      // Maps the length linearly: springScaleMiddle gives 0.5, half a span more gives 1, and
      // longer springs are cut to 1.
      const float stretch = static_cast<float>(
          (static_cast<double>(length) - shortest) / springScaleSpan);
      line.green = stretch > 1 ? 1 : stretch;
      if (picked == i)
        line.red = 1;
    }
  }
}

void addTriangles(Scene &scene, const physik::SimulationState &sim) {
  for (std::int32_t t = 1; t <= sim.triangleCount; ++t) {
    const physik::TriangleRef &tri = sim.triangles[t];
    const std::int32_t pa =
        addPoint(scene, sim.particles[tri.a].position, vertexOnly, blue, 0);
    const std::int32_t pb =
        addPoint(scene, sim.particles[tri.b].position, vertexOnly, blue, 0);
    const std::int32_t pc =
        addPoint(scene, sim.particles[tri.c].position, vertexOnly, blue, 0);
    // A corner is 0 only when the scene is already full, and then addTriangle returns before its
    // warning.
    addTriangle(scene, pa, pb, pc, drawn, blue, 1000 + t, *sim.messages);
  }
}

// A drawn line between two new vertex-only points, in `colour`.
void addPaintedLine(Scene &scene, const Vector3 &from, const Vector3 &to,
                    const Rgb &colour) {
  const std::int32_t pa = addPoint(scene, from, vertexOnly, blue, 0);
  const std::int32_t pb = addPoint(scene, to, vertexOnly, blue, 0);
  const std::int32_t n = addLine(scene, pa, pb, drawn, green, 0);
  if (n != 0)
    paintWith(scene.records.lines.at[n].look.paint, colour);
}

void addPinMarkers(Scene &scene, const Vektor::CoordFrame &camera,
                   const physik::SimulationState &sim) {
  // Built from the camera's own axes, the square turns with the view.
  const Vector3 right = Vektor::scaleVector(camera.ex, pinMarkerHalfSide);
  const Vector3 up = Vektor::scaleVector(camera.ey, pinMarkerHalfSide);
  const Vector3 left = Vektor::negateVector(right);
  const Vector3 down = Vektor::negateVector(up);
  for (std::int32_t i = 1; i <= sim.particleCount; ++i) {
    if (!sim.particles[i].pinned)
      continue;
    const Vector3 &centre = sim.particles[i].position;
    // The corners run round the square, so neighbours share a side and the modulo joins corner 3
    // back to corner 0. One marker takes twelve records.
    const Vector3 corners[4] = {Vektor::addThree(centre, left, down),
                                Vektor::addThree(centre, right, down),
                                Vektor::addThree(centre, right, up),
                                Vektor::addThree(centre, left, up)};
    for (int k = 0; k < 4; ++k)
      addPaintedLine(scene, corners[k], corners[(k + 1) % 4],
                     pinMarkerColour(scene.colourScheme));
  }
}

void addPullLine(Scene &scene, const physik::SimulationState &sim) {
  if (!physik::pulling(sim))
    return;
  // The particle's index is used only while a pull is active.
  addPaintedLine(scene, sim.particles[sim.pull.particle].position,
                 sim.pull.anchor, pullLineColour(scene.colourScheme));
}

} // namespace

void buildScene(Scene &scene, const Vektor::CoordFrame &camera,
                const physik::SimulationState &sim, std::int32_t pointed) {
  float maxDepth = -1000;
  float minDepth = 1000;
  clearItems(scene);
  addParticlePoints(scene, camera, sim, pointed, minDepth, maxDepth);
  addBonds(scene, sim, pointed);
  addTriangles(scene, sim);
  // Markers and the pull line come last, so they are the first to be missing when the scene fills
  // up.
  addPinMarkers(scene, camera, sim);
  addPullLine(scene, sim);

  // Nothing nearer than the nearest particle is fogged; beyond 53 % of the
  // depth span everything takes the background's colour.
  scene.fogEnd = static_cast<float>(
      minDepth + (static_cast<double>(maxDepth) - minDepth) * 0.53);
  // For depths from 100 to 300, fog starts at 100 and is complete at 206.
  scene.fogStart = minDepth;
  // Must follow the last add call: a record appended later would be in no draw list.
  indexItems(scene);
}

// Records already built keep their paint until buildScene runs again.
void setColourScheme(Scene &scene, ColourScheme scheme) {
  scene.colourScheme = scheme;
}

} // namespace ogl
