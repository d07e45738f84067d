// The live program at full speed: the real window, unpaused, with its own
// precise 10 ms timer and the event loop, for a few seconds. One step per
// tick, so steps per second is the speed of the simulation; 100 is the most
// there can be.
//
// Two runs per case. The plain run is the program untouched: it gives the
// steps per second, the time inside the tick and the time the window spends
// presenting (compositing the view's frame into the window). The staged run
// times the stages inside the tick: it hands the step a redraw that does what
// the window's own does (build, then render) with a glFinish after the
// render, so that the software renderer's work is counted where it is issued
// and not later in the present; its steps per second are lower for that.
// Pick, resolve and gauge are timed on the window's own state afterwards.
//
// Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/live_bench
#include "display/render.h"
#include "display/scene_build.h"
#include "simulation/flat_view.h"
#include "window/axis_picturebox.h"
#include "window/message_box.h"
#include "window/simulation_form.h"
#include "window/surface_format.h"
#include "window/view_picture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <GL/gl.h>

#include <cstdio>

namespace {

constexpr int runMilliseconds = 4000;
constexpr int settleMilliseconds = 300;

// Wall time of a stage, summed over a run.
struct Stage {
  double seconds = 0;
  long count = 0;
  void add(double s) {
    seconds += s;
    ++count;
  }
  double msEach() const { return count > 0 ? 1000 * seconds / count : 0; }
};

double now() {
  static QElapsedTimer clock = [] {
    QElapsedTimer c;
    c.start();
    return c;
  }();
  return clock.nsecsElapsed() * 1e-9;
}

// Sees every event the program handles: the timer's ticks and the window's
// update requests, in which the view's frame is composited and swapped.
class TimingApplication final : public QApplication {
public:
  using QApplication::QApplication;

  bool notify(QObject *receiver, QEvent *event) override {
    const bool tick =
        receiver == watchedTimer && event->type() == QEvent::Timer;
    // The top-level window composites its widgets' pictures on an update
    // request, the view's frame among them.
    const bool present = event->type() == QEvent::UpdateRequest && depth == 0;
    if (!tick && !present)
      return QApplication::notify(receiver, event);
    ++depth;
    const double start = now();
    if (tick)
      tickStart = start;
    const bool handled = QApplication::notify(receiver, event);
    const double seconds = now() - start;
    --depth;
    if (counting)
      (tick ? ticks : presents).add(seconds);
    return handled;
  }

  QObject *watchedTimer = nullptr;
  bool counting = false;
  int depth = 0;
  double tickStart = 0;
  Stage ticks;
  Stage presents;
};

TimingApplication *app = nullptr;

// The redraw the step hands to the window, taken apart: build, render and
// the renderer's work on it, as the window's own drawScene does them.
class StagedViews final : public physik::Views {
public:
  explicit StagedViews(SimulationForm &form) : form_(form) {}
  int oglCheckboxValue() const override { return form_.oglCheckboxValue(); }
  void drawScene() override {
    const double start = now();
    if (app->counting)
      step.add(start - app->tickStart);
    ogl::buildScene(form_.scene(), form_.gl(), form_.sim());
    const double built = now();
    ogl::renderScene(form_.scene(), form_.gl());
    glFinish();
    const double rendered = now();
    if (app->counting) {
      build.add(built - start);
      render.add(rendered - built);
    }
  }

  Stage step;
  Stage build;
  Stage render;

private:
  SimulationForm &form_;
};

enum Case { defaultSize = 0, fullHd = 1, zoomedIn = 2, pausedDefault = 3 };

void setUpCase(SimulationForm &form, int which) {
  if (which == fullHd)
    form.resize(1920, 1080);
}

// After start-up: the zoom, the pointer over the assembly, the run.
void startCase(SimulationForm &form, int which) {
  if (which == zoomedIn) {
    // What the zoom gesture leaves at its narrowest.
    form.fieldOfView = 10;
    glBasic::setProjection(form.gl(), 10, 0.5f, 10000);
  }
  // The pointer rests over the middle of the view, where the assembly is.
  form.mausX = static_cast<std::int32_t>(form.anzeigePicture->innerWidth() / 2);
  form.mausY =
      static_cast<std::int32_t>(form.anzeigePicture->innerHeight() / 2);
  if (which != pausedDefault)
    form.sim().paused = physik::flagFalse;
}

template <class Work> double msPerCall(Work work) {
  constexpr int calls = 200;
  const double start = now();
  for (int k = 0; k < calls; ++k)
    work();
  return 1000 * (now() - start) / calls;
}

void liveTick(benchmark::State &state) {
  const int which = static_cast<int>(state.range(0));
  const bool staged = state.range(1) == 1;
  for (auto _ : state) {
    RecordingMessages messages;
    SimulationForm form(messages);
    setUpCase(form, which);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form) || !form.gl().glContext) {
      state.SkipWithError("no shown window with a usable GL context");
      return;
    }
    startCase(form, which);
    StagedViews stagedViews(form);
    if (staged)
      form.sim().views = &stagedViews;

    long ticks = 0;
    long frames = 0;
    QObject::connect(form.timer, &QTimer::timeout, &form, [&] {
      if (app->counting)
        ++ticks;
    });
    QObject::connect(&form.anzeigePicture->glView(),
                     &QOpenGLWidget::frameSwapped, &form, [&] {
                       if (app->counting)
                         ++frames;
                     });
    app->watchedTimer = form.timer;
    QTest::qWait(settleMilliseconds);

    app->ticks = {};
    app->presents = {};
    QEventLoop loop;
    QTimer::singleShot(runMilliseconds, &loop, &QEventLoop::quit);
    const std::int64_t firstStep = form.sim().stepCount;
    const double start = now();
    app->counting = true;
    loop.exec();
    app->counting = false;
    const double seconds = now() - start;
    const auto steps = static_cast<double>(form.sim().stepCount - firstStep);
    app->watchedTimer = nullptr;

    state.SetIterationTime(seconds);
    state.counters["steps_per_s"] = steps / seconds;
    state.counters["ticks_per_s"] = ticks / seconds;
    state.counters["frames_per_s"] = frames / seconds;
    state.counters["tick_ms"] = app->ticks.msEach();
    state.counters["present_ms"] = app->presents.msEach();
    state.counters["idle_pct"] =
        100 * (1 - (app->ticks.seconds + app->presents.seconds) / seconds);
    if (staged) {
      state.counters["step_ms"] = stagedViews.step.msEach();
      state.counters["build_ms"] = stagedViews.build.msEach();
      state.counters["render_ms"] = stagedViews.render.msEach();
      // Pick, resolve, gauge and the tick's own calls.
      state.counters["rest_ms"] =
          app->ticks.msEach() - stagedViews.step.msEach() -
          stagedViews.build.msEach() - stagedViews.render.msEach();

      // The rest of the tick, one stage at a time, on the window's state as
      // the run left it.
      form.timer->stop();
      form.sim().views = &form;
      ogl::State &scene = form.scene();
      glBasic::State &gl = form.gl();
      const auto x = static_cast<float>(form.mausX);
      const auto y = static_cast<float>(form.mausY);
      state.counters["pick_ms"] = msPerCall(
          [&] { ogl::pickAt(scene, gl, x, y, 2, 2, gl.cameraFrame); });
      state.counters["resolve_ms"] =
          msPerCall([&] { ogl::resolvePick(scene); });
      state.counters["gauge_ms"] = msPerCall([&] {
        physik::drawAxisGauge(form.sim(), form.AxisPicturebox->picture());
      });
    }
  }
}

} // namespace

BENCHMARK(liveTick)
    ->ArgNames({"case", "staged"})
    ->ArgsProduct({{defaultSize, fullHd, zoomedIn, pausedDefault}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  setDefaultSurfaceFormat();
  TimingApplication application(argc, argv);
  app = &application;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  std::printf("cases: 0 default size, 1 1920 x 1080, 2 field of view 10, "
              "3 default size paused\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
