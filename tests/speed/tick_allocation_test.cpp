// The tick's own work (step, scene build, render with its present, pick and
// its resolution) uses the state's fixed tables only: counted over running
// and paused ticks on a real GL context, it asks the heap for nothing.
#include "tests/speed/speed_fixture.h"
#include "tests/support/allocation_counter.h"

namespace {

using testsupport::allocationsDuring;

// What the window hands the step: build, then render.
class DrawingViews final : public physik::Views {
public:
  DrawingViews(ogl::SceneState &scene, glBasic::ViewState &gl,
               physik::SimulationState &sim)
      : scene_(scene), gl_(gl), sim_(sim) {}
  int oglCheckboxValue() const override { return 1; }
  void drawScene() override {
    ogl::buildScene(scene_, gl_, sim_);
    ogl::renderScene(scene_, gl_);
  }

private:
  ogl::SceneState &scene_;
  glBasic::ViewState &gl_;
  physik::SimulationState &sim_;
};

class TickAllocationTest : public SpeedTest {
protected:
  void ticks(int count, DrawingViews &views) {
    sim->views = &views;
    const QPointF at = project(sim->particles[12].position);
    for (int k = 0; k < count; ++k) {
      physik::stepSimulation(*sim);
      ogl::pickAt(*scene, gl, static_cast<float>(at.x()),
                  static_cast<float>(at.y()), 2, 2, gl.cameraFrame);
      ogl::resolvePick(*scene);
    }
    sim->views = &noViews_;
  }

  physik::NoViews noViews_;
};

TEST_F(TickAllocationTest, TheCounterSeesAnAllocation) {
  const long seen = allocationsDuring([] {
    auto *numbers = new int[10];
    numbers[3] = 1;
    ASSERT_EQ(numbers[3], 1);
    delete[] numbers;
  });
  EXPECT_EQ(seen, 1);
}

TEST_F(TickAllocationTest, RunningAndPausedTicksAllocateNothing) {
  startAssembly(640, 420);
  DrawingViews views(*scene, gl, *sim);
  // The first frames make what the view keeps for the run.
  ticks(3, views);
  const std::int64_t firstStep = sim->stepCount;

  EXPECT_EQ(allocationsDuring([&] { ticks(100, views); }), 0);
  EXPECT_EQ(sim->stepCount, firstStep + 100);

  sim->paused = physik::flagTrue;
  EXPECT_EQ(allocationsDuring([&] { ticks(20, views); }), 0);

  // Zoomed in, the frames are drawn again in full.
  glBasic::setProjection(gl, 10, 0.5f, 10000);
  sim->paused = physik::flagFalse;
  EXPECT_EQ(allocationsDuring([&] { ticks(20, views); }), 0);
}

} // namespace
