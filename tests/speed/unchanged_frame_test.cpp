// A frame is left undrawn only when the one on show was drawn from the same
// items, matrices, viewport and fog and the view still holds it. The tests
// paint the framebuffer red behind the display's back: a frame that was
// drawn again has painted over the red in the corner, one that was left
// undrawn still shows it.
#include "tests/speed/speed_fixture.h"

#include "display/overlay_line.h"

#include <QTest>

namespace {

// What a change may reach.
struct Parts {
  glBasic::ViewState &gl;
  ogl::Scene &scene;
  ogl::RendererMemory &renderer;
  physik::SimulationState &sim;
  GlView &view;
};

void paintRed(GlView &view);

class UnchangedFrameTest : public SpeedTest {
protected:
  void SetUp() override {
    startAssembly(400, 300);
    drawScene();
  }

  void paintRedBehindTheDisplay();

  QRgb corner() { return grab().pixel(2, 2) & 0xFFFFFFu; }

  static constexpr QRgb red = 0xFF0000u;
  static constexpr QRgb black = 0x000000u;
};

TEST_F(UnchangedFrameTest, TheSameSceneAgainIsNotDrawnAgain) {
  paintRedBehindTheDisplay();
  // As a paused tick does: the same state built and rendered again.
  drawScene();
  drawScene();
  EXPECT_EQ(corner(), red);
}

void UnchangedFrameTest::paintRedBehindTheDisplay() { paintRed(*view); }

struct ChangeCase {
  const char *what;
  void (*change)(Parts &);
  // Whether the scene is built again before it is rendered; a build sets
  // the fog from the particles.
  bool rebuild = true;
};

void PrintTo(const ChangeCase &c, std::ostream *out) { *out << c.what; }

class FrameChangeTest : public UnchangedFrameTest,
                        public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FrameChangeTest, AnyChangeToWhatTheFrameShowsDrawsItAgain) {
  paintRedBehindTheDisplay();
  Parts parts{gl, *scene, *renderer, *sim, *view};
  GetParam().change(parts);
  if (GetParam().rebuild)
    ogl::buildScene(*scene, gl.cameraFrame, *sim, renderer->pickedName);
  ogl::renderScene(*scene, *renderer, gl);
  EXPECT_NE(corner(), red) << GetParam().what;
}

void paintRed(GlView &view) {
  view.makeCurrent();
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0, 0, 0, 1);
}

const ChangeCase changeCases[] = {
    {"the camera moved",
     [](Parts &p) {
       glBasic::lookAt(p.gl, {10, -380, 150}, {0, 0, 0}, p.gl.cameraFrame.ey);
     }},
    {"the zoom changed",
     [](Parts &p) { glBasic::setProjection(p.gl, 10, 0.5f, 10000); }},
    {"the viewport changed",
     [](Parts &p) { glBasic::setViewport(p.gl, 0, 0, 300, 200); }},
    {"a particle moved", [](Parts &p) { p.sim.particles[5].position.x += 1; }},
    {"the pick moved", [](Parts &p) { p.renderer.pickedName = 40; }},
    {"a particle was marked",
     [](Parts &p) { p.sim.particles[50].marked = true; }},
    {"the colour scheme changed",
     [](Parts &p) {
       ogl::setColourScheme(p.scene, ogl::ColourScheme::viridis);
     },
     false},
    {"the scene's fog range changed",
     [](Parts &p) {
       p.scene.fogEnd = 900;
       p.scene.fogStart = 5;
     },
     false},
    {"a line was drawn over the frame and presented",
     [](Parts &p) {
       ogl::drawLineOverFrame(p.gl, 10, 10, 200, 150);
       paintRed(p.view);
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, FrameChangeTest,
                         ::testing::ValuesIn(changeCases));

// A resize gives the view a new framebuffer without the frame: the next
// frame is drawn in full even though nothing else changed.
TEST_F(UnchangedFrameTest, ANewFramebufferIsDrawnAgain) {
  view->resize(420, 310);
  ASSERT_TRUE(
      QTest::qWaitFor([this] { return view->size() == QSize(420, 310); }));
  paintRedBehindTheDisplay();
  glBasic::resizeViewport(gl, 0, 0, 400, 300);
  glBasic::setProjection(gl, 80, 0.1f, 10000);
  // The matrices and viewport are those of the frame drawn before.
  drawScene();
  EXPECT_EQ(corner(), black);
}

} // namespace
