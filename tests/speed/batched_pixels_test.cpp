// The fast drawing (every primitive of a kind between one begin/end pair,
// the unused stencil cleared with the depth, opaque triangles unblended)
// gives the very pixels of the plain one (one pair per primitive, every
// fragment blended), at the program's camera placements.
#include "tests/speed/speed_fixture.h"
#include "tests/support/reference_renderer.h"

namespace {

struct CameraCase {
  const char *what;
  float turn;
  float lift;
  float distance;
  float fieldOfView;
  float near;
};

const CameraCase cameraCases[] = {
    {"start-up view", 0, 0, 400, 80, 0.1f},
    {"orbited", 57, -31, 300, 80, 0.1f},
    {"from below", -140, 70, 300, 80, 0.1f},
    {"zoomed in", 20, 10, 300, 10, 0.5f},
    {"zoomed in close", -75, -40, 120, 10, 0.5f},
};

void PrintTo(const CameraCase &c, std::ostream *out) { *out << c.what; }

class BatchedPixelsTest : public SpeedTest,
                          public ::testing::WithParamInterface<CameraCase> {};

TEST_P(BatchedPixelsTest, BatchedDrawingMatchesOnePairPerPrimitive) {
  const CameraCase c = GetParam();
  startAssembly(640, 420);
  placeCamera(c.turn, c.lift, c.distance);
  glBasic::setProjection(gl, c.fieldOfView, c.near, 10000);
  ogl::buildScene(*scene, gl.cameraFrame, *sim);

  useContext();
  ogl::applyFog(*scene);
  testsupport::drawItemsEachApart(*scene, ogl::DrawPass::everything);
  const QImage eachApart = grab();
  useContext();
  ogl::drawItems(*scene, ogl::DrawPass::everything);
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

INSTANTIATE_TEST_SUITE_P(Cameras, BatchedPixelsTest,
                         ::testing::ValuesIn(cameraCases));

// The pick still tells every point apart: with the whole view inside the
// pick rectangle, each particle point leaves its own hit record.
TEST_F(SpeedTest, ThePickPassKeepsOneNamePerPoint) {
  startAssembly(640, 420);
  ogl::buildScene(*scene, gl.cameraFrame, *sim);
  ogl::pickAt(*scene, gl, 320, 210, 2000, 2000, gl.cameraFrame);
  ASSERT_EQ(scene->hitCount, sim->particleCount);
  std::vector<bool> seen(sim->particleCount + 1, false);
  for (std::int32_t r = 1; r <= scene->hitCount; ++r) {
    EXPECT_EQ(scene->selectBuffer[4 * r - 4], 1u);
    const std::uint32_t name = scene->selectBuffer[4 * r - 1];
    ASSERT_GE(name, 1u);
    ASSERT_LE(name, static_cast<std::uint32_t>(sim->particleCount));
    EXPECT_FALSE(seen[name]) << name;
    seen[name] = true;
  }
}

} // namespace
