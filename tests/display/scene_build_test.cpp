// Turning the simulation state into coloured scene items and fog.
#include "tests/display/gl_fixture.h"

#include "simulation/builder.h"

#include <GL/gl.h>

namespace {

using Vektor::Vector3;

class SceneBuildTest : public GlViewTest {
protected:
  void SetUp() override { startView(400, 300); }

  void addParticle(Vector3 position,
                   physik::ParticleKind kind = physik::shellKind) {
    physik::Particle &p = sim->particles[++sim->particleCount];
    p.position = position;
    p.kind = kind;
  }
  void bond(int i, int j) { sim->bonds[i][j] = sim->bonds[j][i] = true; }
  void addTriangle(std::int32_t a, std::int32_t b, std::int32_t c) {
    sim->triangles[++sim->triangleCount] = physik::TriangleRef{a, b, c};
  }

  std::array<float, 2> fogRange() {
    useContext();
    GLfloat start = 0, end = 0;
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    return {start, end};
  }
};

struct ColourCase {
  const char *what;
  std::int32_t item;
  ogl::Rgba colour;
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
  sim->forces[1] = {0.001f, 0, 0};
  sim->forces[2] = {0, 0.002f, 0};
  sim->particles[4].marked = true;
  sim->particles[5].marked = true;
  bond(1, 2); // lines 12, 15, 18, 21, 24, 27 in this order
  bond(1, 3);
  bond(1, 4);
  bond(1, 5);
  bond(3, 7);
  bond(7, 9);
  addTriangle(1, 2, 3); // corners 28..30, triangle 31
  addTriangle(4, 5, 6); // corners 32..34, triangle 35
  scene->pickedName = 7;

  ogl::buildScene(*scene, gl, *sim);

  const ColourCase cases[] = {
      {"force 0.001", 1, {0.5f, 0.8f, 0, 1}, true},
      {"force 0.002", 2, {1, 0.8f, 0, 1}, true},
      {"face centre", 3, {0, 1, 1, 1}, true},
      {"marked shell particle", 4, {0, 0, 1, 1}, true},
      {"marked face centre", 5, {0, 0, 1, 1}, true},
      {"plain shell particle", 6, {0, 0.8f, 0, 1}, true},
      {"picked particle", 7, {1, 0.8f, 0, 1}, true},
      {"bond of length 35", 12, {0, 0, 0, 1}, true},
      {"bond of length 45", 15, {0, 0.5f, 0, 1}, true},
      {"bond of length 55", 18, {0, 1, 0, 1}, true},
      {"bond of length 30", 21, {0, -0.25f, 0, 1}, true},
      {"bond (3, 7): picked end is the higher", 24, {0, 1, 0, 1}, true},
      {"bond (7, 9): picked end is the lower", 27, {1, 0.25f, 0, 1}, true},
      {"line end", 22, {0, 0, 1, 1}, false},
      {"triangle corner", 28, {0, 0, 1, 1}, false},
      {"triangle", 31, {0, 0, 1, 1}, true},
  };
  for (const ColourCase &c : cases) {
    SCOPED_TRACE(c.what);
    const ogl::OglItem &item = scene->oglItems[c.item];
    EXPECT_EQ(item.red, c.colour.red);
    EXPECT_EQ(item.green, c.colour.green);
    EXPECT_EQ(item.blue, c.colour.blue);
    EXPECT_EQ(item.alpha, c.colour.alpha);
    EXPECT_EQ(item.visible, c.visible);
  }
}

TEST_F(SceneBuildTest, ItemsComeInOrderAndTrianglesAreNamedAfterTheirNumber) {
  for (int i = 0; i < 5; ++i)
    addParticle({float(10 * i), float(i * i), 0});
  bond(1, 2);
  bond(2, 5);
  addTriangle(1, 2, 3);
  addTriangle(2, 4, 5);
  addTriangle(3, 4, 5);

  ogl::buildScene(*scene, gl, *sim);

  ASSERT_EQ(scene->oglItemCount, 5 + 2 * 3 + 3 * 4);
  for (std::int32_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(scene->oglItems[i].kind, ogl::pointKind);
    EXPECT_EQ(scene->oglItems[i].name, i);
    EXPECT_EQ(scene->oglItems[i].x, sim->particles[i].position.x);
  }
  const ogl::OglItem &secondBond = scene->oglItems[11];
  EXPECT_EQ(secondBond.kind, ogl::lineKind);
  EXPECT_EQ(scene->oglItems[9].y, sim->particles[2].position.y);
  EXPECT_EQ(scene->oglItems[10].y, sim->particles[5].position.y);
  EXPECT_EQ(secondBond.x, 9);
  EXPECT_EQ(secondBond.y, 10);
  for (std::int32_t k = 1; k <= 3; ++k) {
    const std::int32_t n = 11 + 4 * k;
    const ogl::OglItem &triangle = scene->oglItems[n];
    EXPECT_EQ(triangle.kind, ogl::triangleKind);
    EXPECT_EQ(triangle.name, 1000 + k);
    EXPECT_EQ(triangle.x, n - 3);
    EXPECT_EQ(triangle.z, n - 1);
  }
  EXPECT_EQ(scene->itemsByKind[ogl::pointKind][0], 5);
  EXPECT_EQ(scene->itemsByKind[ogl::lineKind][0], 2);
  EXPECT_EQ(scene->itemsByKind[ogl::triangleKind][0], 3);
  EXPECT_TRUE(messages.shown.empty());
}

struct FogCase {
  const char *what;
  std::vector<float> depths;
  float start;
  double end;
};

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
    ogl::buildScene(*scene, gl, *sim);
    const std::array<float, 2> fog = fogRange();
    EXPECT_EQ(fog[0], c.start);
    EXPECT_EQ(fog[1], static_cast<float>(c.end));
    EXPECT_EQ(scene->oglItemCount, sim->particleCount);
  }
}

TEST_F(SceneBuildTest, TheStartUpAssemblyGivesEveryParticleBondAndTriangle) {
  physik::initSimulation(*sim);
  ASSERT_EQ(sim->particleCount, 92);
  ogl::buildScene(*scene, gl, *sim);
  EXPECT_EQ(scene->oglItemCount, 92 + 270 * 3 + 240 * 4);
  EXPECT_EQ(scene->itemsByKind[ogl::pointKind][0], 92);
  EXPECT_EQ(scene->itemsByKind[ogl::lineKind][0], 270);
  EXPECT_EQ(scene->itemsByKind[ogl::triangleKind][0], 240);
  EXPECT_EQ(scene->oglItems[scene->oglItemCount].name, 1240);
  EXPECT_TRUE(messages.shown.empty());
}

} // namespace
