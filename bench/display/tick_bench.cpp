// The timer tick with the 3-D view on the start-up assembly, stage by stage,
// in a 1038 x 667 view. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/display_tick_bench
#include "display/camera_moves.h"
#include "display/draw_items.h"
#include "display/frame_memory.h"
#include "display/pick.h"
#include "display/render_state.h"
#include "display/scene_build.h"
#include "simulation/builder.h"
#include "tests/support/reference_renderer.h"
#include "window/gl_view.h"
#include "window/surface_format.h"

#ifdef WITH_TIME_STEP
#include "simulation/time_step.h"
#endif

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <memory>

namespace {

// What the window does: the view, the display's state and the simulation.
struct Tick {
  void drawScene() {
    ogl::buildScene(*scene, gl.cameraFrame, *sim, renderer->pickedName);
    ogl::renderScene(*scene, *renderer, gl);
    // A software renderer queues the work: wait for it so that the draw is
    // counted where it is issued.
    glFinish();
  }

  std::unique_ptr<GlView> view;
  glBasic::ViewState gl;
  std::unique_ptr<ogl::Scene> scene = std::make_unique<ogl::Scene>();
  std::unique_ptr<ogl::RendererMemory> renderer =
      std::make_unique<ogl::RendererMemory>();
  std::unique_ptr<physik::SimulationState> sim =
      std::make_unique<physik::SimulationState>();
  physik::NoMessages messages;
  float mausX = 0, mausY = 0;
};

Tick *tick = nullptr;

bool startTick(Tick &t) {
  t.view = std::make_unique<GlView>();
  t.view->resize(1038, 667);
  t.view->show();
  if (!QTest::qWaitForWindowExposed(t.view.get()) ||
      !QTest::qWaitFor([&] { return t.view->context() != nullptr; }))
    return false;
  Vektor::initUnitFrame(t.sim->unitFrame);
  glBasic::initGl(t.gl, glBasic::makeGlTarget(*t.view), t.messages);
  if (!t.gl.hasContext)
    return false;
  ogl::initScene(*t.scene, *t.renderer, t.gl);
  Vektor::CoordFrame camera = t.sim->unitFrame;
  camera.origin.y = -400;
  camera.ey = t.sim->unitFrame.ez;
  camera.ez = t.sim->unitFrame.ey;
  t.gl.cameraFrame = Vektor::rotateFrame(camera, {0, 0, 0}, {1, 0, 0}, -25);
  glBasic::lookAt(t.gl, t.gl.cameraFrame.origin, {0, 0, 0},
                  t.gl.cameraFrame.ey);
  physik::initSimulation(*t.sim);
  t.sim->paused = false;
  glBasic::resizeViewport(t.gl, 0, 0, 1038, 667);
  t.drawScene();

  // The pointer rests on the particle nearest to the eye, so the pick finds
  // something, as when the user hovers over the assembly.
  std::int32_t front = 1;
  auto depth = [&t](std::int32_t i) {
    return Vektor::toFrameCoords(t.sim->particles[i].position, t.gl.cameraFrame)
        .z;
  };
  for (std::int32_t i = 2; i <= t.sim->particleCount; ++i)
    if (depth(i) < depth(front))
      front = i;
  const Vektor::Vector3 p = t.sim->particles[front].position;
  GLdouble wx = 0, wy = 0, wz = 0;
  const GLint viewport[4] = {t.gl.viewport[0], t.gl.viewport[1],
                             t.gl.viewport[2], t.gl.viewport[3]};
  gluProject(p.x, p.y, p.z, t.gl.modelviewMatrix.data(),
             t.gl.projectionMatrix.data(), viewport, &wx, &wy, &wz);
  t.mausX = static_cast<float>(wx);
  t.mausY = static_cast<float>(t.gl.viewport[3] - wy);
  return true;
}

void BM_BuildScene(benchmark::State &state) {
  for (auto _ : state)
    ogl::buildScene(*tick->scene, tick->gl.cameraFrame, *tick->sim,
                    tick->renderer->pickedName);
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond);

// A frame drawn and presented in full, as after every running step: at the
// start-up projection, and zoomed in as far as the zoom goes.
void BM_RenderScene(benchmark::State &state) {
  const glBasic::ViewState startUp = tick->gl;
  if (static_cast<float>(state.range(0)) == glBasic::narrowestView)
    glBasic::setProjection(tick->gl, glBasic::narrowestView, glBasic::zoomNear,
                           glBasic::zoomFar);
  ogl::buildScene(*tick->scene, tick->gl.cameraFrame, *tick->sim,
                  tick->renderer->pickedName);
  for (auto _ : state) {
    ogl::forgetFrameOnShow(*tick->renderer);
    ogl::renderScene(*tick->scene, *tick->renderer, tick->gl);
    glFinish();
  }
  glBasic::setProjection(tick->gl, static_cast<float>(startUp.fovY),
                         static_cast<float>(startUp.zNear),
                         static_cast<float>(startUp.zFar));
}
BENCHMARK(BM_RenderScene)
    ->ArgName("field_of_view")
    ->Arg(80)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

// The same frame again, as in a paused run: only the comparison with the
// frame on show.
void BM_RenderUnchanged(benchmark::State &state) {
  ogl::buildScene(*tick->scene, tick->gl.cameraFrame, *tick->sim,
                  tick->renderer->pickedName);
  ogl::renderScene(*tick->scene, *tick->renderer, tick->gl);
  for (auto _ : state)
    ogl::renderScene(*tick->scene, *tick->renderer, tick->gl);
}
BENCHMARK(BM_RenderUnchanged)->Unit(benchmark::kMicrosecond);

// The draw with one begin/end pair per primitive, for comparison with
// BM_DrawParts/clear_points_all:2.
void BM_DrawEachApart(benchmark::State &state) {
  ogl::buildScene(*tick->scene, tick->gl.cameraFrame, *tick->sim,
                  tick->renderer->pickedName);
  tick->view->makeCurrent();
  for (auto _ : state) {
    testsupport::drawItemsEachApart(*tick->scene, ogl::DrawPass::everything);
    glFinish();
  }
}
BENCHMARK(BM_DrawEachApart)->Unit(benchmark::kMillisecond);

// Where the draw's time goes: the clear alone, the clear and the points,
// everything (triangles, lines, points).
void BM_DrawParts(benchmark::State &state) {
  ogl::buildScene(*tick->scene, tick->gl.cameraFrame, *tick->sim,
                  tick->renderer->pickedName);
  tick->view->makeCurrent();
  for (auto _ : state) {
    if (state.range(0) == 0)
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    else
      ogl::drawItems(*tick->scene, *tick->renderer,
                     state.range(0) == 1 ? ogl::DrawPass::namedPointsOnly
                                         : ogl::DrawPass::everything);
    glFinish();
  }
}
BENCHMARK(BM_DrawParts)
    ->ArgName("clear_points_all")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

void BM_MakeCurrent(benchmark::State &state) {
  for (auto _ : state)
    tick->view->makeCurrent();
}
BENCHMARK(BM_MakeCurrent)->Unit(benchmark::kMicrosecond);

void BM_PickAt(benchmark::State &state) {
  for (auto _ : state)
    ogl::pickAt(*tick->scene, *tick->renderer, tick->gl, tick->mausX,
                tick->mausY, 2, 2, tick->gl.cameraFrame);
  state.counters["hits"] = tick->renderer->hitCount;
}
BENCHMARK(BM_PickAt)->Unit(benchmark::kMillisecond);

void BM_ResolvePick(benchmark::State &state) {
  ogl::pickAt(*tick->scene, *tick->renderer, tick->gl, tick->mausX, tick->mausY,
              2, 2, tick->gl.cameraFrame);
  for (auto _ : state) {
    ogl::resolvePick(*tick->renderer);
    benchmark::DoNotOptimize(tick->renderer->pickedName);
  }
}
BENCHMARK(BM_ResolvePick)->Unit(benchmark::kMicrosecond);

#ifdef WITH_TIME_STEP
// The step alone: forces and motion, no redraw.
void BM_StepWithoutView(benchmark::State &state) {
  for (auto _ : state)
    physik::stepSimulation(*tick->sim);
}
BENCHMARK(BM_StepWithoutView)->Unit(benchmark::kMillisecond);
#endif

// The whole tick: the step, the scene's build and draw, the pick and its
// resolution.
void BM_WholeTick(benchmark::State &state) {
  for (auto _ : state) {
#ifdef WITH_TIME_STEP
    physik::stepSimulation(*tick->sim);
#endif
    tick->drawScene();
    ogl::pickAt(*tick->scene, *tick->renderer, tick->gl, tick->mausX,
                tick->mausY, 2, 2, tick->gl.cameraFrame);
    ogl::resolvePick(*tick->renderer);
  }
  state.counters["picked"] = tick->renderer->pickedName;
}
BENCHMARK(BM_WholeTick)->Unit(benchmark::kMillisecond);

// Putting the drawn frame on the screen: the view swaps its window's
// buffers, within the present.
void BM_Present(benchmark::State &state) {
  ogl::buildScene(*tick->scene, tick->gl.cameraFrame, *tick->sim,
                  tick->renderer->pickedName);
  ogl::renderScene(*tick->scene, *tick->renderer, tick->gl);
  glFinish();
  for (auto _ : state)
    tick->view->present();
}
BENCHMARK(BM_Present)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  setDefaultSurfaceFormat();
  QApplication app(argc, argv);
  Tick t;
  if (!startTick(t)) {
    std::fprintf(stderr, "no usable OpenGL view\n");
    return 1;
  }
  tick = &t;
  std::printf("GL renderer: %s\n",
              reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
