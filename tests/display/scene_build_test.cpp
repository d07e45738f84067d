// Turning the simulation state into coloured scene items and fog.
#include "tests/support/gl_fixture.h"

#include "display/colour_scheme.h"
#include "simulation/builder.h"

#include <GL/gl.h>

#include <cmath>

namespace {

using Vektor::Vector3;

class SceneBuildTest : public GlViewTest {
protected:
  // Each test starts from a freshly started 400 by 300 view. The tests then fill the simulation by
  // hand, except the one that loads the start-up assembly.
  void SetUp() override { startView(400, 300); }

  // Particles are numbered from 1, since the count is raised before it is used as the index. Only
  // position and kind are written: marks, pins and forces stay as the slot had them, so a test
  // that resets the count and adds again must clear those itself.
  void addParticle(Vector3 position,
                   physik::ParticleKind kind = physik::shellKind) {
    physik::Particle &p = sim->particles[++sim->particleCount];
    p.position = position;
    p.kind = kind;
  }
  // Both halves of the matrix are set, so a bond reads the same from either end. The matrix keeps
  // no order of insertion: line numbers in the scene follow from the particle numbers, not from
  // the order of these calls.
  void bond(int i, int j) { sim->bonds[i][j] = sim->bonds[j][i] = true; }
  void addTriangle(std::int32_t a, std::int32_t b, std::int32_t c) {
    sim->triangles[++sim->triangleCount] = physik::TriangleRef{a, b, c};
  }

  // Reads the range back from GL rather than from the scene, which lets a test tell a computed
  // range from an applied one. The context has to be current before glGetFloatv is called.
  std::array<float, 2> fogRange() {
    useContext();
    GLfloat start = 0, end = 0;
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    return {start, end};
  }
};

enum class Kind { point, line, triangle };

struct ColourCase {
  const char *what;
  Kind kind;
  std::int32_t number;
  ogl::Rgba colour;
  // False for the points that exist only as ends of lines or corners of triangles: they have
  // records, but are not drawn as points.
  bool visible;
};

TEST_F(SceneBuildTest, ItemsAreColouredByForceStretchKindMarksAndPick) {
  addParticle({0, 0, 0});                           // 1: force 0.001
  addParticle({35, 0, 0});                          // 2: force 0.002
  addParticle({0, 45, 0}, physik::faceCentreKind);  // 3
  addParticle({0, 0, 55});                          // 4: marked
  addParticle({-30, 0, 0}, physik::faceCentreKind); // 5: marked
  addParticle({10, 10, 10});                        // 6
  addParticle({100, 0, 0});                         // 7: picked
  addParticle({200, 0, 0});                         // 8
  addParticle({100, 40, 0});                        // 9
  // The expected red is 500 times the force: 0.001 gives 0.5 and 0.002 gives 1.
  sim->forces[1] = {0.001f, 0, 0};
  sim->forces[2] = {0, 0.002f, 0};
  sim->particles[4].marked = true;
  sim->particles[5].marked = true;
  bond(1, 2); // lines 1 to 6 in this order, ends points 10 to 21
  bond(1, 3);
  bond(1, 4);
  bond(1, 5);
  bond(3, 7);
  // The expected green of a bond is (length - 35) / 20: 45 gives 0.5, and 30 gives -0.25, so it is
  // not cut off at 0. Bond (3, 7) is about 109.7 long, which would give 3.7, yet 1 is expected.
  // Bond (7, 9) is 40 long and gives 0.25; it also turns red because its lower end is the picked
  // particle, while (3, 7), picked at its higher end, does not.
  bond(7, 9);
  addTriangle(1, 2, 3); // corners: points 22..24
  addTriangle(4, 5, 6); // corners: points 25..27
  // Particle 7 is under the pointer.
  ogl::buildScene(*scene, gl.cameraFrame, *sim, 7);

  const ColourCase cases[] = {
      {"force 0.001", Kind::point, 1, {0.5f, 0.8f, 0, 1}, true},
      {"force 0.002", Kind::point, 2, {1, 0.8f, 0, 1}, true},
      {"face centre", Kind::point, 3, {0, 1, 1, 1}, true},
      {"marked shell particle", Kind::point, 4, {0, 0, 1, 1}, true},
      {"marked face centre", Kind::point, 5, {0, 0, 1, 1}, true},
      {"plain shell particle", Kind::point, 6, {0, 0.8f, 0, 1}, true},
      {"picked particle", Kind::point, 7, {1, 0.8f, 0, 1}, true},
      {"bond of length 35", Kind::line, 1, {0, 0, 0, 1}, true},
      {"bond of length 45", Kind::line, 2, {0, 0.5f, 0, 1}, true},
      {"bond of length 55", Kind::line, 3, {0, 1, 0, 1}, true},
      {"bond of length 30", Kind::line, 4, {0, -0.25f, 0, 1}, true},
      {"bond (3, 7): picked end is the higher",
       Kind::line,
       5,
       {0, 1, 0, 1},
       true},
      {"bond (7, 9): picked end is the lower",
       Kind::line,
       6,
       {1, 0.25f, 0, 1},
       true},
      {"line end", Kind::point, 18, {0, 0, 1, 1}, false},
      {"triangle corner", Kind::point, 22, {0, 0, 1, 1}, false},
      {"triangle", Kind::triangle, 1, {0, 0, 1, 1}, true},
  };
  for (const ColourCase &c : cases) {
    SCOPED_TRACE(c.what);
    const ogl::SceneRecords &r = scene->records;
    // The kind picks the list and the number picks the item.
    const ogl::ItemLook &look =
        c.kind == Kind::point  ? r.points.at[c.number].look
        : c.kind == Kind::line ? r.lines.at[c.number].look
                               : r.triangles.at[c.number].look;
    EXPECT_EQ(look.paint, c.colour);
    EXPECT_EQ(look.visible, c.visible);
  }
}

TEST_F(SceneBuildTest, ItemsComeInOrderAndTrianglesAreNamedAfterTheirNumber) {
  // The five positions all differ, so comparing positions below shows which particle a point was
  // made from.
  for (int i = 0; i < 5; ++i)
    addParticle({float(10 * i), float(i * i), 0});
  bond(1, 2);
  bond(2, 5);
  addTriangle(1, 2, 3);
  addTriangle(2, 4, 5);
  addTriangle(3, 4, 5);

  ogl::buildScene(*scene, gl.cameraFrame, *sim, 0);

  const ogl::SceneRecords &r = scene->records;
  // These counts are asserted, not just expected, because the checks below index up to them. The
  // 18 points are 5 particles, 4 line ends and 9 corners.
  ASSERT_EQ(r.points.count, 5 + 2 * 2 + 3 * 3);
  ASSERT_EQ(r.lines.count, 2);
  ASSERT_EQ(r.triangles.count, 3);
  for (std::int32_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(r.points.at[i].look.name, i);
    EXPECT_EQ(r.points.at[i].position, sim->particles[i].position);
  }
  const ogl::SceneLine &secondBond = r.lines.at[2];
  // Points 6 and 7 are the ends of the first bond, so the second one has 8 and 9.
  EXPECT_EQ(secondBond.from, 8);
  EXPECT_EQ(secondBond.to, 9);
  EXPECT_EQ(r.points.at[8].position, sim->particles[2].position);
  EXPECT_EQ(r.points.at[9].position, sim->particles[5].position);
  for (std::int32_t k = 1; k <= 3; ++k) {
    const ogl::SceneTriangle &triangle = r.triangles.at[k];
    EXPECT_EQ(triangle.look.name, 1000 + k);
    // Corners follow the line ends: triangle 1 has points 10 to 12, and triangle 3 has 16 to 18,
    // the last ones.
    EXPECT_EQ(triangle.a, 10 + 3 * (k - 1));
    EXPECT_EQ(triangle.b, 11 + 3 * (k - 1));
    EXPECT_EQ(triangle.c, 12 + 3 * (k - 1));
  }
  // Of the 18 points only the particles are drawn as points.
  EXPECT_EQ(r.drawnPoints.count, 5);
  EXPECT_EQ(r.drawnLines.count, 2);
  EXPECT_EQ(r.drawnTriangles.count, 3);
  EXPECT_TRUE(messages.shown.empty());
}

struct FogCase {
  const char *what;
  std::vector<float> depths;
  float start;
  double end;
};

// The expected end is start + (maximum - start) * 0.53, with 1000 and -1000 standing in when no
// depth has replaced them. Depths 5, 3, 4 give 3 to 4.06; no particles give 1000 to -60.
TEST_F(SceneBuildTest, FogRunsFromTheParticleDepths) {
  const FogCase cases[] = {
      {"no particles", {}, 1000, 1000 + (-1000.0 - 1000) * 0.53},
      {"one particle", {7}, 1000, 1000 + (7.0 - 1000) * 0.53},
      {"depths 5, 3, 4", {5, 3, 4}, 3, 3 + (5.0 - 3) * 0.53},
      {"depths 3, 4, 5: each raises the maximum",
       {3, 4, 5},
       1000,
       1000 + (5.0 - 1000) * 0.53},
  };
  // Depth is the distance along the viewing direction, here the z axis.
  gl.cameraFrame = Vektor::CoordFrame{};
  Vektor::initUnitFrame(gl.cameraFrame);
  for (const FogCase &c : cases) {
    SCOPED_TRACE(c.what);
    sim->particleCount = 0;
    for (float d : c.depths)
      addParticle({3, -2, d});
    // From the second case on, GL still holds the previous case's range, so a build that applied
    // its own would show up as a change.
    const std::array<float, 2> before = fogRange();
    ogl::buildScene(*scene, gl.cameraFrame, *sim, 0);
    EXPECT_EQ(scene->fogStart, c.start);
    EXPECT_EQ(scene->fogEnd, static_cast<float>(c.end));
    EXPECT_EQ(ogl::itemCount(scene->records), sim->particleCount);
    // The build makes no GL call; the frame's drawing applies the range.
    EXPECT_EQ(fogRange(), before);
    ogl::renderScene(*scene, *renderer, gl);
    EXPECT_EQ(fogRange(),
              (std::array<float, 2>{scene->fogStart, scene->fogEnd}));
  }
}

TEST_F(SceneBuildTest, TheStartUpAssemblyGivesEveryParticleBondAndTriangle) {
  physik::initSimulation(*sim);
  ASSERT_EQ(sim->particleCount, 92);
  ogl::buildScene(*scene, gl.cameraFrame, *sim, 0);
  const ogl::SceneRecords &r = scene->records;
  // A bond adds a line and two points, a triangle adds itself and three points: 92 + 810 + 960 =
  // 1862 items.
  EXPECT_EQ(ogl::itemCount(r), 92 + 270 * 3 + 240 * 4);
  EXPECT_EQ(r.drawnPoints.count, 92);
  EXPECT_EQ(r.drawnLines.count, 270);
  EXPECT_EQ(r.drawnTriangles.count, 240);
  EXPECT_EQ(r.triangles.at[r.triangles.count].look.name, 1240);
  EXPECT_TRUE(messages.shown.empty());
}

ogl::Rgba opaque(const ogl::Rgb &c) { return {c.red, c.green, c.blue, 1}; }

// Under every scheme: after the springs come a square facing the camera
// about each pinned particle and the pull's line, in their own colours, and
// the particles keep theirs.
TEST_F(SceneBuildTest, PinnedParticlesGetASquareAndThePullALineInEveryScheme) {
  for (const ogl::ColourScheme scheme : ogl::colourSchemes) {
    SCOPED_TRACE(ogl::schemeName(scheme));
    sim->particleCount = 0;
    sim->triangleCount = 0;
    addParticle({0, 0, 0});
    addParticle({40, 0, 0});
    addParticle({0, 0, 40});
    addParticle({-40, 10, 0});
    bond(1, 2);
    addTriangle(1, 2, 3);
    ogl::setColourScheme(*scene, scheme);
    ogl::buildScene(*scene, gl.cameraFrame, *sim, 0);
    // A copy, because the next build rewrites the scene's records, to which r below is only a
    // reference.
    const ogl::SceneRecords plain = scene->records;

    sim->particles[2].pinned = true;
    sim->particles[4].pinned = true;
    sim->pull = {true, 3, {5, -20, 60}, {0, 0, 40}};
    ogl::buildScene(*scene, gl.cameraFrame, *sim, 0);
    const ogl::SceneRecords &r = scene->records;
    // One spring, two squares of four sides and the pull's line make 10 lines.
    ASSERT_EQ(r.lines.count, plain.lines.count + 2 * 4 + 1);
    EXPECT_EQ(r.triangles.count, plain.triangles.count);
    for (std::int32_t i = 1; i <= 4; ++i)
      EXPECT_EQ(r.points.at[i].look, plain.points.at[i].look);
    EXPECT_EQ(r.lines.at[1].look, plain.lines.at[1].look);

    const Vektor::CoordFrame &camera = gl.cameraFrame;
    auto endOf = [&r](std::int32_t point) {
      return r.points.at[point].position;
    };
    std::int32_t line = plain.lines.count;
    for (const int pinned : {2, 4}) {
      SCOPED_TRACE(pinned);
      const Vector3 &centre = sim->particles[pinned].position;
      for (int side = 0; side < 4; ++side) {
        const ogl::SceneLine &l = r.lines.at[++line];
        EXPECT_EQ(l.look.paint, opaque(ogl::pinMarkerColour(scheme)));
        EXPECT_TRUE(l.look.visible);
        EXPECT_EQ(l.look.name, 0);
        // Each corner is half a side off the centre along the camera's
        // right and up, and the sides run round the square.
        const Vector3 from = Vektor::vectorFromTo(centre, endOf(l.from));
        // The sign differs from corner to corner, hence the absolute value.
        EXPECT_NEAR(std::fabs(Vektor::dotProduct(from, camera.ex)),
                    ogl::pinMarkerHalfSide, 1e-4);
        EXPECT_NEAR(std::fabs(Vektor::dotProduct(from, camera.ey)),
                    ogl::pinMarkerHalfSide, 1e-4);
        EXPECT_NEAR(Vektor::dotProduct(from, camera.ez), 0, 1e-4);
        // A full side rules out a diagonal, which would be longer by the square root of 2.
        EXPECT_NEAR(Vektor::vectorLength(
                        Vektor::vectorFromTo(endOf(l.from), endOf(l.to))),
                    2 * ogl::pinMarkerHalfSide, 1e-4);
        EXPECT_FALSE(r.points.at[l.from].look.visible);
      }
    }
    const ogl::SceneLine &pull = r.lines.at[++line];
    EXPECT_EQ(pull.look.paint, opaque(ogl::pullLineColour(scheme)));
    EXPECT_EQ(endOf(pull.from), sim->particles[3].position);
    EXPECT_EQ(endOf(pull.to), sim->pull.anchor);
    EXPECT_EQ(r.drawnLines.count, plain.drawnLines.count + 9);
    EXPECT_EQ(r.drawnPoints.count, plain.drawnPoints.count);

    // Unpinned and let go, the records are those of before.
    sim->particles[2].pinned = false;
    // Adding particles again in the next round does not clear the pins, so without this its plain
    // build would already contain squares.
    sim->particles[4].pinned = false;
    sim->pull = physik::Pull{};
    ogl::buildScene(*scene, gl.cameraFrame, *sim, 0);
    EXPECT_EQ(r.points.count, plain.points.count);
    EXPECT_EQ(r.lines.count, plain.lines.count);
  }
  ogl::setColourScheme(*scene, ogl::ColourScheme::standard);
}

// A pull that holds no live particle draws nothing.
TEST_F(SceneBuildTest, APullOfNoLiveParticleDrawsNoLine) {
  addParticle({0, 0, 0});
  addParticle({40, 0, 0});
  // With two particles, 0 lies below the first number, 3 is one past the last, and -1 is negative.
  // There are no bonds, so any line would be the pull's.
  for (const std::int32_t particle : {0, 3, -1}) {
    SCOPED_TRACE(particle);
    sim->pull = {true, particle, {5, 5, 5}, {0, 0, 0}};
    ogl::buildScene(*scene, gl.cameraFrame, *sim, 0);
    EXPECT_EQ(scene->records.lines.count, 0);
  }
}

} // namespace
