// Saving and opening a full state of 1000 particles (2843 springs and 2476
// triangles), and the headless run's steps per second against the bare
// step on the same state: the run's loop, its kicks and its per-step
// outputs should cost next to nothing on top of the step.
#include "batch/run_steps.h"
#include "batch/start_up.h"
#include "batch/trajectory_recorder.h"
#include "bench/support/full_table.h"
#include "files/state_file.h"
#include "files/trajectory.h"
#include "simulation/time_step.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

files::ViewSettings someViews() { return batch::startUpRun().view; }

std::string scratchPath(const char *name) {
  return "/tmp/springshell-bench-" + std::to_string(::getpid()) + "-" + name;
}

void BM_SaveFullStateText(benchmark::State &bench) {
  const auto state = benchsupport::fullTable();
  const files::ViewSettings view = someViews();
  std::size_t bytes = 0;
  for (auto _ : bench) {
    const std::string text = files::stateFileText(*state, view);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  bench.counters["bytes"] = static_cast<double>(bytes);
}

// With the write, the flush to the disk and the rename.
void BM_SaveFullStateFile(benchmark::State &bench) {
  const auto state = benchsupport::fullTable();
  const files::ViewSettings view = someViews();
  const std::string path = scratchPath("save.json");
  for (auto _ : bench)
    if (!files::saveStateFile(path, *state, view).empty())
      bench.SkipWithError("save failed");
  std::remove(path.c_str());
}

void BM_OpenFullStateFile(benchmark::State &bench) {
  const auto state = benchsupport::fullTable();
  const std::string path = scratchPath("open.json");
  files::saveStateFile(path, *state, someViews());
  for (auto _ : bench) {
    const files::LoadedRun run = files::readStateFile(path);
    if (!run.ok())
      bench.SkipWithError(run.error.c_str());
    benchmark::DoNotOptimize(run.sim.get());
  }
  std::remove(path.c_str());
}

enum class Loop { bareStep, headlessRun, headlessRunWithTrajectory };

// range(0): 0 the start-up assembly, 1 the full table; range(1): the loop.
// Each iteration is 100 steps with a kick before every 50th.
void BM_Steps(benchmark::State &bench) {
  const auto state = bench.range(0) == 0 ? benchsupport::startUpAssembly()
                                         : benchsupport::fullTable();
  const auto loop = static_cast<Loop>(bench.range(1));
  constexpr std::int64_t steps = 100;
  files::TrajectoryWriter writer;
  const std::string path = scratchPath("trajectory.xyz");
  writer.open(path);
  batch::TrajectoryRecorder trajectory(writer, 10);
  const std::array<batch::StepObserver *, 1> withTrajectory{&trajectory};
  for (auto _ : bench) {
    switch (loop) {
    case Loop::bareStep:
      state->paused = false;
      for (std::int64_t k = 1; k <= steps; ++k) {
        if (k % 50 == 0)
          physik::requestShake(*state);
        physik::stepSimulation(*state);
      }
      break;
    case Loop::headlessRun:
      batch::runSteps(*state, {steps, 50}, {});
      break;
    case Loop::headlessRunWithTrajectory:
      batch::runSteps(*state, {steps, 50}, withTrajectory);
      break;
    }
  }
  writer.close();
  std::remove(path.c_str());
  bench.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(steps),
                         benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_SaveFullStateText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFullStateFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFullStateFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Steps)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"full", "loop"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
