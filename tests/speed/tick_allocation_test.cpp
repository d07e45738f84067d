// The tick's own work (step, scene build, render with its present, pick and
// its resolution) uses the state's fixed tables only: counted over running
// and paused ticks on a real GL context, it asks the heap for nothing.
#include "tests/speed/speed_fixture.h"
#include "tests/support/allocation_counter.h"

namespace {

using testsupport::allocationsDuring;

class TickAllocationTest : public SpeedTest {
protected:
  // As the window's tick with the 3-D view chosen: step, then build and
  // render the scene (running or paused), then pick.
  void ticks(int count) {
    const QPointF at = project(sim->particles[12].position);
    for (int k = 0; k < count; ++k) {
      physik::stepSimulation(*sim);
      drawScene();
      ogl::pickAt(*scene, *renderer, gl, static_cast<float>(at.x()),
                  static_cast<float>(at.y()), 2, 2, gl.cameraFrame);
      ogl::resolvePick(*renderer);
    }
  }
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
  // The first frames make what the view keeps for the run.
  ticks(3);
  const std::int64_t firstStep = sim->stepCount;

  EXPECT_EQ(allocationsDuring([&] { ticks(100); }), 0);
  EXPECT_EQ(sim->stepCount, firstStep + 100);

  sim->paused = true;
  EXPECT_EQ(allocationsDuring([&] { ticks(20); }), 0);

  // Zoomed in, the frames are drawn again in full.
  glBasic::setProjection(gl, 10, 0.5f, 10000);
  sim->paused = false;
  EXPECT_EQ(allocationsDuring([&] { ticks(20); }), 0);
}

} // namespace
