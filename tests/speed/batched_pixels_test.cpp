// The fast drawing (every primitive of a kind between one begin/end pair,
// the unused stencil cleared with the depth, opaque triangles unblended,
// fully fogged items behind everything that shows left out) gives the very
// pixels of the plain one (one pair per primitive, every fragment blended,
// every item drawn), at the program's camera placements and on scenes that
// test the leaving out's argument.
#include "display/fogged_items.h"
#include "tests/speed/speed_fixture.h"
#include "tests/support/reference_renderer.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Changes to the assembly before the scene is built, or to the scene after.
enum class Alteration {
  none,
  // Half the triangles see-through: blended, not opaque.
  translucentTriangles,
  // The shell squashed and bent, so that it is far from convex.
  deformedShell,
  // One triangle standing edge-on to the eye in the middle of the view.
  edgeOnTriangle,
  // A fog that ends before it starts, which darkens the near and lights the
  // far.
  fogEndsBeforeStart,
};

// What the scene lets the drawing leave out.
enum class LeftOut {
  // Whatever it finds.
  any,
  // Something: the comparison covers the leaving out.
  some,
  // Nothing: the scene is one that the leaving out must keep away from.
  nothing,
};

struct CameraCase {
  const char *what;
  float turn;
  float lift;
  float distance;
  float fieldOfView;
  float near;
  Alteration alteration = Alteration::none;
  LeftOut leftOut = LeftOut::any;
};

const CameraCase cameraCases[] = {
    {"start-up view", 0, 0, 400, 80, 0.1f},
    {"orbited", 57, -31, 300, 80, 0.1f},
    {"from below", -140, 70, 300, 80, 0.1f},
    {"zoomed in", 20, 10, 300, 10, 0.5f, Alteration::none, LeftOut::some},
    {"zoomed in close", -75, -40, 120, 10, 0.5f, Alteration::none,
     LeftOut::some},
    // The program's zoom at its narrowest, from the start-up distance.
    {"zoomed in from start-up", 0, 0, 400, 10, 0.5f},
    {"zoomed in, see-through triangles", 20, 10, 300, 10, 0.5f,
     Alteration::translucentTriangles, LeftOut::some},
    {"zoomed in, deformed shell", 20, 10, 300, 10, 0.5f,
     Alteration::deformedShell, LeftOut::some},
    {"zoomed in, edge-on triangle", 20, 10, 300, 10, 0.5f,
     Alteration::edgeOnTriangle, LeftOut::nothing},
    {"zoomed in, fog ends before it starts", 20, 10, 300, 10, 0.5f,
     Alteration::fogEndsBeforeStart, LeftOut::nothing},
    // Particles behind the eye.
    {"inside the shell", 10, 5, 90, 80, 0.1f, Alteration::none,
     LeftOut::nothing},
};

void alterAssembly(physik::SimulationState &sim, Alteration alteration) {
  if (alteration != Alteration::deformedShell)
    return;
  for (std::int32_t i = 1; i <= sim.particleCount; ++i) {
    Vektor::Vector3 &p = sim.particles[i].position;
    p.z = static_cast<float>(0.4 * p.z + 0.004 * p.x * p.x);
    p.x = static_cast<float>(p.x + 0.3 * p.y);
  }
}

void alterScene(ogl::Scene &scene, const Vektor::CoordFrame &camera,
                Alteration alteration) {
  ogl::SceneRecords &records = scene.records;
  if (alteration == Alteration::fogEndsBeforeStart)
    std::swap(scene.fogStart, scene.fogEnd);
  if (alteration == Alteration::translucentTriangles)
    for (std::int32_t k = 1; k <= records.triangles.count; k += 2)
      records.triangles.at[k].look.paint.alpha = 0.5f;
  if (alteration == Alteration::edgeOnTriangle) {
    // Its plane nearly through the eye: on the screen a sliver across the
    // middle of the view whose depth changes steeply, coloured in front.
    using Vektor::pointAlong;
    const Vektor::Vector3 eye = camera.origin;
    const Vektor::Vector3 near =
        pointAlong(pointAlong(eye, camera.ez, 250), camera.ex, 20);
    const Vektor::Vector3 far =
        pointAlong(pointAlong(eye, camera.ez, 600), camera.ex, 48);
    const Vektor::Vector3 side =
        pointAlong(pointAlong(pointAlong(eye, camera.ez, 250), camera.ex, -20),
                   camera.ey, 0.05f);
    const std::int32_t a = ogl::addPoint(scene, near, false, 5, 0);
    const std::int32_t b = ogl::addPoint(scene, far, false, 5, 0);
    const std::int32_t c = ogl::addPoint(scene, side, false, 5, 0);
    physik::NoMessages silent;
    ogl::addTriangle(scene, a, b, c, true, 2, 0, silent);
    ogl::indexItems(scene);
  }
}

void PrintTo(const CameraCase &c, std::ostream *out) { *out << c.what; }

class BatchedPixelsTest : public SpeedTest,
                          public ::testing::WithParamInterface<CameraCase> {
protected:
  // The case's assembly, seen from its camera, as a built scene.
  void buildCase(const CameraCase &c) {
    startAssembly(640, 420);
    placeCamera(c.turn, c.lift, c.distance);
    glBasic::setProjection(gl, c.fieldOfView, c.near, 10000);
    alterAssembly(*sim, c.alteration);
    ogl::buildScene(*scene, gl.cameraFrame, *sim, renderer->pickedName);
  }
};

TEST_P(BatchedPixelsTest, BatchedDrawingMatchesOnePairPerPrimitive) {
  const CameraCase c = GetParam();
  buildCase(c);
  alterScene(*scene, gl.cameraFrame, c.alteration);

  useContext();
  ogl::applyFog(*scene);
  const std::int32_t leftOut = ogl::leftOutCount(*scene);
  if (c.leftOut == LeftOut::some) {
    EXPECT_GT(leftOut, 0) << c.what;
  } else if (c.leftOut == LeftOut::nothing) {
    EXPECT_EQ(leftOut, 0) << c.what;
  }
  testsupport::drawItemsEachApart(*scene, ogl::DrawPass::everything);
  const QImage eachApart = grab();
  useContext();
  ogl::drawItems(*scene, *renderer, ogl::DrawPass::everything);
  const QImage batched = grab();

  const double ratio = view->devicePixelRatioF();
  ASSERT_EQ(eachApart.size(), QSize(640, 420) * ratio);
  ASSERT_EQ(batched.size(), eachApart.size());
  // The frame shows the assembly, not just the background.
  int lit = 0;
  for (int y = 0; y < eachApart.height(); ++y)
    for (int x = 0; x < eachApart.width(); ++x)
      lit += (eachApart.pixel(x, y) & 0xFFFFFFu) != 0;
  EXPECT_GT(lit, 2000) << c.what;

  int differing = 0;
  for (int y = 0; y < eachApart.height(); ++y)
    for (int x = 0; x < eachApart.width(); ++x)
      differing += eachApart.pixel(x, y) != batched.pixel(x, y);
  EXPECT_EQ(differing, 0) << c.what;
}

// The pick's pass from the arrays leaves the very hit records (names and
// depths) of one begin/end pair per point, in selection mode as the pick
// uses it.
TEST_P(BatchedPixelsTest, ThePickPassLeavesTheHitsOfOnePairPerPoint) {
  const CameraCase c = GetParam();
  buildCase(c);

  useContext();
  const auto hitsOf = [&](auto drawPass) {
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0xFFFFFFFFu);
    drawPass();
    const GLint count = glRenderMode(GL_RENDER);
    return std::vector<std::uint32_t>(renderer->selectBuffer.begin(),
                                      renderer->selectBuffer.begin() +
                                          4 * std::max(count, 0));
  };
  const std::vector<std::uint32_t> eachApart = hitsOf([&] {
    testsupport::drawItemsEachApart(*scene, ogl::DrawPass::namedPointsOnly);
  });
  const std::vector<std::uint32_t> arrayed = hitsOf([&] {
    ogl::drawItems(*scene, *renderer, ogl::DrawPass::namedPointsOnly);
  });
  EXPECT_GT(eachApart.size(), 0u) << c.what;
  EXPECT_EQ(arrayed, eachApart) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cameras, BatchedPixelsTest,
                         ::testing::ValuesIn(cameraCases));

// The pick still tells every point apart: with the whole view inside the
// pick rectangle, each particle point leaves its own hit record.
TEST_F(SpeedTest, ThePickPassKeepsOneNamePerPoint) {
  startAssembly(640, 420);
  ogl::buildScene(*scene, gl.cameraFrame, *sim, renderer->pickedName);
  ogl::pickAt(*scene, *renderer, gl, 320, 210, 2000, 2000, gl.cameraFrame);
  ASSERT_EQ(renderer->hitCount, sim->particleCount);
  std::vector<bool> seen(sim->particleCount + 1, false);
  for (std::int32_t r = 1; r <= renderer->hitCount; ++r) {
    EXPECT_EQ(renderer->selectBuffer[4 * r - 4], 1u);
    const std::uint32_t name = renderer->selectBuffer[4 * r - 1];
    ASSERT_GE(name, 1u);
    ASSERT_LE(name, static_cast<std::uint32_t>(sim->particleCount));
    EXPECT_FALSE(seen[name]) << name;
    seen[name] = true;
  }
}

} // namespace
