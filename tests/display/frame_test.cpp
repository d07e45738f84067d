// The drawn frame as the widget shows it, read back from its framebuffer.
#include "tests/support/gl_fixture.h"

#include "simulation/builder.h"

#include <QTest>

#include <map>

namespace {

using Vektor::Vector3;

class FrameTest : public GlViewTest {
protected:
  void SetUp() override {
    startView(400, 300);
    physik::initSimulation(*sim);
    ASSERT_EQ(sim->particleCount, 92);
  }

  void drawScene() {
    ogl::buildScene(*scene, gl.cameraFrame, *sim, renderer->pickedName);
    ogl::renderScene(*scene, *renderer, gl);
  }

  // The particle nearest to the eye, which nothing hides.
  std::int32_t frontParticle() const {
    std::int32_t front = 1;
    auto depth = [this](std::int32_t i) {
      return Vektor::toFrameCoords(sim->particles[i].position, gl.cameraFrame)
          .z;
    };
    for (std::int32_t i = 2; i <= sim->particleCount; ++i)
      if (depth(i) < depth(front))
        front = i;
    return front;
  }

  static std::array<int, 3> rgbAt(const QImage &image, QPointF logical) {
    const double ratio = image.devicePixelRatio();
    const QColor c =
        image.pixelColor(int(logical.x() * ratio), int(logical.y() * ratio));
    return {c.red(), c.green(), c.blue()};
  }

  // The colour most of a 5 x 5 block around a drawn point shows. The pixel
  // at the vertex itself may show a line or triangle of the same depth.
  static std::array<int, 3> pointColourAt(const QImage &image,
                                          QPointF logical) {
    std::map<std::array<int, 3>, int> votes;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        ++votes[rgbAt(image, logical + QPointF(dx, dy))];
    auto best = votes.begin();
    for (auto it = votes.begin(); it != votes.end(); ++it)
      if (it->second > best->second)
        best = it;
    return best->first;
  }
};

TEST_F(FrameTest, TheFrameDrawnIsShownAndThePointerParticleTurnsRed) {
  drawScene();
  const std::int32_t front = frontParticle();
  const QPointF at = project(sim->particles[front].position);

  const QImage before = grab();
  ASSERT_FALSE(before.isNull());
  EXPECT_EQ(rgbAt(before, {2, 2}), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(rgbAt(before, {397, 297}), (std::array<int, 3>{0, 0, 0}));
  const std::array<int, 3> unpicked = pointColourAt(before, at);
  EXPECT_LT(unpicked[0], 60);
  EXPECT_GT(unpicked[1], 100);

  // The tick: pick at the pointer, then the next build shows the pick.
  ogl::pickAt(*scene, *renderer, gl, float(at.x()), float(at.y()), 2, 2,
              gl.cameraFrame);
  ogl::resolvePick(*renderer);
  ASSERT_EQ(ogl::pickedItem(*renderer), front);
  drawScene();
  const std::array<int, 3> picked = pointColourAt(grab(), at);
  EXPECT_GT(picked[0], 200);
  EXPECT_NEAR(picked[1], unpicked[1], 8);
}

TEST_F(FrameTest, AResizedViewShowsTheItemsAgain) {
  view->setRepaintHook([this] { ogl::repaintFrame(*scene, *renderer, gl); });
  drawScene();
  view->resize(520, 360);
  ASSERT_TRUE(
      QTest::qWaitFor([this] { return view->size() == QSize(520, 360); }));
  glBasic::resizeViewport(gl, 0, 0, 520, 360);
  // Only the widget's own paint runs here: no build, no present.
  const std::int32_t front = frontParticle();
  const QImage after = grab();
  EXPECT_EQ(after.size(), QSize(520, 360) * view->devicePixelRatioF());
  EXPECT_GT(pointColourAt(after, project(sim->particles[front].position))[1],
            100);
  EXPECT_EQ(rgbAt(after, {517, 357}), (std::array<int, 3>{0, 0, 0}));
}

} // namespace
