// Ticks per second the live window achieves: the real window, running, its
// own precise 10 ms timer and the event loop, for a few seconds; the 3-D view
// and the flat view. 100 is the most there can be. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/window_ticks_bench
#include "tests/support/recording_messages.h"
#include "window/message_box.h"
#include "window/simulation_form.h"
#include "window/surface_format.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace {

constexpr int runMilliseconds = 4000;

void liveWindow(benchmark::State &state) {
  const bool threeD = state.range(0) == 1;
  for (auto _ : state) {
    testsupport::RecordingMessages messages;
    SimulationForm form(messages);
    form.findChild<QCheckBox *>("OGLcheckbox")
        ->setCheckState(threeD ? Qt::Checked : Qt::Unchecked);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
      state.SkipWithError("the window was never shown");
      return;
    }
    form.run().editState().paused = false;
    // Let the first frames settle before counting.
    QTest::qWait(300);

    QEventLoop loop;
    QTimer::singleShot(runMilliseconds, &loop, &QEventLoop::quit);
    const std::int64_t firstStep = form.sim().stepCount;
    QElapsedTimer clock;
    clock.start();
    loop.exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    const auto ticks = static_cast<double>(form.sim().stepCount - firstStep);

    state.SetIterationTime(seconds);
    state.counters["ticks_per_s"] = ticks / seconds;
    state.counters["ms_per_tick"] = ticks > 0 ? 1000 * seconds / ticks : 0;
  }
}

} // namespace

BENCHMARK(liveWindow)
    ->ArgName("ogl")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  setDefaultSurfaceFormat();
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
