// The live program at full speed: the real window, unpaused, with its own
// precise 10 ms timer and the event loop, for a few seconds. One step per
// tick, so steps per second is the speed of the simulation; 100 is the most
// there can be.
//
// Two runs per case. The plain run is the program untouched: it gives the
// steps per second, the time inside the tick and the time the window spends
// on its update requests (compositing and flushing what changed). The staged
// run times the stages inside the tick: its timer runs the window's tick in
// its parts (the step, the 3-D view's build and render, the pick and the
// gauge, as the window's own tick does with "OGL" ticked), and the display
// gets a surface that waits for the renderer (glFinish) before it forwards
// the present, so that the software renderer's work is counted in the render
// and not in the present. Pick, resolve and gauge are timed on the window's
// own state afterwards.
//
// With --slow_frame_ms=N every tick takes at least N ms (it waits after its
// own work), as on a machine whose frames are slow: the clock then takes the
// steps that fell due in the next tick, and the steps per second show
// whether the simulated time still keeps up with the wall clock.
//
// Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/live_bench
//       --slow_frame_ms=30   (the same, every tick at least 30 ms)
#include "display/draw_items.h"
#include "display/fogged_items.h"
#include "display/pick.h"
#include "display/render_state.h"
#include "display/scene_build.h"
#include "flatview/flat_view.h"
#include "run/start.h"
#include "tests/support/form_internals.h"
#include "tests/support/recording_messages.h"
#include "window/axis_picturebox.h"
#include "window/energy_plot_window.h"
#include "window/message_box.h"
#include "window/simulation_form.h"
#include "window/surface_format.h"
#include "window/view_picture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <GL/gl.h>

#include <QThread>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int runMilliseconds = 4000;
constexpr int settleMilliseconds = 300;
// The least time a tick takes, from --slow_frame_ms; 0 leaves ticks as they
// are.
double slowFrameSeconds = 0;

// Wall time of a stage, summed over a run.
struct Stage {
  double seconds = 0;
  long count = 0;
  void add(double s) {
    seconds += s;
    ++count;
  }
  double msEach() const {
    return count > 0 ? 1000 * seconds / static_cast<double>(count) : 0;
  }
};

double now() {
  static QElapsedTimer clock = [] {
    QElapsedTimer c;
    c.start();
    return c;
  }();
  return static_cast<double>(clock.nsecsElapsed()) * 1e-9;
}

// Sees every event the program handles: the timer's ticks and the window's
// update requests.
class TimingApplication final : public QApplication {
public:
  using QApplication::QApplication;

  bool notify(QObject *receiver, QEvent *event) override {
    const bool tick =
        receiver == watchedTimer && event->type() == QEvent::Timer;
    const bool update = event->type() == QEvent::UpdateRequest && depth == 0;
    if (!tick && !update)
      return QApplication::notify(receiver, event);
    ++depth;
    const double start = now();
    if (tick)
      tickStart = start;
    const bool handled = QApplication::notify(receiver, event);
    const double seconds = now() - start;
    --depth;
    if (counting)
      (tick ? ticks : updates).add(seconds);
    return handled;
  }

  QObject *watchedTimer = nullptr;
  bool counting = false;
  int depth = 0;
  double tickStart = 0;
  Stage ticks;
  Stage updates;
};

TimingApplication *app = nullptr;

// The view's surface with a wait for the renderer before every present.
class FinishingSurface final : public glBasic::GlSurface {
public:
  explicit FinishingSurface(glBasic::GlSurface &view) : view_(view) {}
  bool hasUsableFormat() const override { return view_.hasUsableFormat(); }
  void makeCurrent() override { view_.makeCurrent(); }
  void present() override {
    glFinish();
    presentStart = now();
    view_.present();
    presentEnd = now();
  }
  double innerWidth() const override { return view_.innerWidth(); }
  double innerHeight() const override { return view_.innerHeight(); }
  double devicePixelRatio() const override { return view_.devicePixelRatio(); }
  std::uint64_t framebufferState() const override {
    return view_.framebufferState();
  }

  double presentStart = 0;
  double presentEnd = 0;

private:
  glBasic::GlSurface &view_;
};

// The window's tick with "OGL" ticked, taken apart: step, build, render
// (with the renderer's work on it) and present, then pick and gauge.
class StagedTick {
public:
  StagedTick(SimulationForm &form, FinishingSurface &surface)
      : form_(form), surface_(surface) {}
  void operator()() {
    const double start = now();
    form_.stepOnce();
    const double stepped = now();
    ogl::buildScene(FormInternals::scene(form_), form_.gl().cameraFrame,
                    form_.sim(), form_.run().pointedParticle());
    const double built = now();
    surface_.presentStart = surface_.presentEnd = 0;
    ogl::renderScene(FormInternals::scene(form_),
                     FormInternals::renderer(form_), form_.gl());
    const double end = now();
    // How much a drawn frame left out in the fog, with the render's context
    // and fog still in place; outside the timed stages (in rest_ms).
    if (app->counting && surface_.presentEnd > 0) {
      leftOutItems += ogl::leftOutCount(form_.scene());
      ++drawnFrames;
    }
    form_.pickUnderPointer();
    form_.drawGauge();
    if (!app->counting)
      return;
    step.add(stepped - start);
    build.add(built - stepped);
    // A frame that was not drawn again was not presented either.
    const bool presented = surface_.presentEnd > 0;
    render.add((presented ? surface_.presentStart : end) - built);
    present.add(presented ? surface_.presentEnd - surface_.presentStart : 0);
  }

  Stage step;
  Stage build;
  Stage render;
  Stage present;
  long leftOutItems = 0;
  long drawnFrames = 0;

private:
  SimulationForm &form_;
  FinishingSurface &surface_;
};

enum Case {
  defaultSize = 0,
  fullHd = 1,
  zoomedIn = 2,
  pausedDefault = 3,
  withEnergyPlot = 4,
  largestShell = 5
};

void setUpCase(SimulationForm &form, int which) {
  if (which == fullHd)
    form.resize(1920, 1080);
}

// After start-up: the largest shell, the zoom, the pointer over the
// assembly, the run.
void startCase(SimulationForm &form, int which) {
  if (which == largestShell) {
    // As --shell 5,1 starts it: 932 particles, framed by the start views.
    run::StartOptions start;
    start.shell = physik::ShellSize{5, 1};
    form.applyStart(run::readStart(start));
  }
  if (which == zoomedIn) {
    // What the zoom gesture leaves at its narrowest.
    form.setFieldOfView(10);
  }
  // The pointer rests over the middle of the view, where the assembly is.
  ViewPicture &view = *form.findChild<ViewPicture *>("anzeigePicture");
  const QPointF middle = QPointF(view.contentsRect().topLeft()) +
                         QPointF(std::floor(view.innerWidth() / 2),
                                 std::floor(view.innerHeight() / 2));
  QMouseEvent move(QEvent::MouseMove, middle, view.mapToGlobal(middle),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &move);
  if (which == withEnergyPlot) {
    // Beside the main window, as a user would place it.
    auto &plot = *form.findChild<EnergyPlotWindow *>("energyPlot");
    plot.move(form.frameGeometry().right() + 10, form.y());
    plot.show();
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&plot);
  }
  if (which != pausedDefault)
    form.run().editState().paused = false;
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
    testsupport::RecordingMessages messages;
    SimulationForm form(messages);
    setUpCase(form, which);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form) || !form.gl().hasContext) {
      state.SkipWithError("no shown window with a usable GL context");
      return;
    }
    startCase(form, which);
    QTimer &timer = *form.findChild<QTimer *>("timer");
    GlView &view = form.findChild<ViewPicture *>("anzeigePicture")->glView();
    FinishingSurface surface(view);
    StagedTick stagedTick(form, surface);
    if (staged) {
      QObject::disconnect(&timer, &QTimer::timeout, &form, nullptr);
      QObject::connect(&timer, &QTimer::timeout, &form, [&] { stagedTick(); });
      form.gl().glTarget.surface = &surface;
    }

    long ticks = 0;
    long frames = 0;
    QObject::connect(&timer, &QTimer::timeout, &form, [&] {
      if (app->counting)
        ++ticks;
    });
    QObject::connect(&view, &GlView::frameSwapped, &form, [&] {
      if (app->counting)
        ++frames;
    });
    if (slowFrameSeconds > 0)
      // Connected after the window's own tick, so it runs at its end.
      QObject::connect(&timer, &QTimer::timeout, &form, [&] {
        const double left = slowFrameSeconds - (now() - app->tickStart);
        if (left > 0)
          QThread::usleep(static_cast<unsigned long>(left * 1e6));
      });
    app->watchedTimer = &timer;
    QTest::qWait(settleMilliseconds);

    app->ticks = {};
    app->updates = {};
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
    // Simulated seconds per wall second, and as the window measures it over
    // the last second.
    state.counters["real_time_factor"] = steps / seconds / 100;
    state.counters["window_rtf"] = form.realTimeFactor();
    state.counters["ticks_per_s"] = static_cast<double>(ticks) / seconds;
    state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
    state.counters["tick_ms"] = app->ticks.msEach();
    state.counters["update_ms"] = app->updates.msEach();
    state.counters["idle_pct"] =
        100 * (1 - (app->ticks.seconds + app->updates.seconds) / seconds);
    if (staged) {
      state.counters["step_ms"] = stagedTick.step.msEach();
      state.counters["build_ms"] = stagedTick.build.msEach();
      state.counters["render_ms"] = stagedTick.render.msEach();
      state.counters["present_ms"] = stagedTick.present.msEach();
      // Items per frame left out as fully fogged and behind all that shows.
      state.counters["fogged_out"] =
          stagedTick.drawnFrames > 0
              ? static_cast<double>(stagedTick.leftOutItems) /
                    static_cast<double>(stagedTick.drawnFrames)
              : 0;
      // Pick, resolve, gauge and the tick's own calls.
      state.counters["rest_ms"] =
          app->ticks.msEach() - stagedTick.step.msEach() -
          stagedTick.build.msEach() - stagedTick.render.msEach() -
          stagedTick.present.msEach();

      // The rest of the tick, one stage at a time, on the window's state as
      // the run left it.
      timer.stop();
      form.gl().glTarget.surface = &view;
      const ogl::Scene &scene = form.scene();
      ogl::RendererMemory &renderer = FormInternals::renderer(form);
      glBasic::ViewState &gl = form.gl();
      const auto x = static_cast<float>(form.gestures().mausX);
      const auto y = static_cast<float>(form.gestures().mausY);
      state.counters["pick_ms"] = msPerCall([&] {
        ogl::pickAt(scene, renderer, gl, x, y, 2, 2, gl.cameraFrame);
      });
      state.counters["resolve_ms"] =
          msPerCall([&] { ogl::resolvePick(renderer); });
      state.counters["gauge_ms"] = msPerCall([&] {
        flatview::drawAxisGauge(
            form.flatView(),
            form.findChild<AxisPicturebox *>("AxisPicturebox")->picture());
      });
    }
  }
}

} // namespace

BENCHMARK(liveTick)
    ->ArgNames({"case", "staged"})
    ->ArgsProduct({{defaultSize, fullHd, zoomedIn, pausedDefault,
                    withEnergyPlot, largestShell},
                   {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  // Our own option, taken out before the benchmark library sees the rest.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    constexpr const char *slow = "--slow_frame_ms=";
    if (std::strncmp(argv[i], slow, std::strlen(slow)) == 0)
      slowFrameSeconds = std::atof(argv[i] + std::strlen(slow)) / 1000;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  setDefaultSurfaceFormat();
  TimingApplication application(argc, argv);
  app = &application;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  std::printf("cases: 0 default size, 1 1920 x 1080, 2 field of view 10, "
              "3 default size paused, 4 default size with the energy plot "
              "open, 5 default size with the shell (5, 1) of 932 particles\n");
  if (slowFrameSeconds > 0)
    std::printf("every tick takes at least %.0f ms\n", slowFrameSeconds * 1000);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
