// Saving and opening a full state of 1000 particles (2843 springs and 2476
// triangles), opening the worst files, and the headless run's steps per second
// against the bare step on the same state: the run's loop, its kicks and its
// per-step outputs should cost next to nothing on top of the step.
#include "bench/support/full_table.h"
#include "files/state_file.h"
#include "files/view_settings.h"
#include "run/run.h"
#include "simulation/time_step.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

files::ViewSettings someViews() {
  Vektor::CoordFrame unitFrame;
  Vektor::initUnitFrame(unitFrame);
  return files::startUpViews(unitFrame);
}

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

// The worst files a run is opened from, as the window opens them (on its
// own thread, under a busy cursor): range(0) 0 the full state padded with
// spaces to the largest file the loader reads, 1 a million empty particles,
// 2 an object of 100 000 unknown fields, 3 the largest file of one string.
std::string hostileText(std::int64_t kind) {
  switch (kind) {
  case 0: {
    std::string text =
        files::stateFileText(*benchsupport::fullTable(), someViews());
    text.insert(text.size() - 2, files::largestStateFile - 1 - text.size(),
                ' ');
    return text;
  }
  case 1: {
    std::string text = R"({"format":"springshell-state","particles":[{})";
    for (int k = 1; k < 1000000; ++k)
      text += ",{}";
    return text + "]}";
  }
  case 2: {
    std::string text = R"({"format":"springshell-state")";
    for (int k = 0; k < 100000; ++k)
      text += ",\"k" + std::to_string(k) + "\":1";
    return text + "}";
  }
  default:
    return R"({"format":")" + std::string(files::largestStateFile - 20, 'x') +
           "\"}";
  }
}

void BM_OpenHostileStateFile(benchmark::State &bench) {
  const std::string path = scratchPath("hostile.json");
  {
    const std::string text = hostileText(bench.range(0));
    std::FILE *file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  physik::NoMessages messages;
  run::Run run(messages);
  for (auto _ : bench)
    benchmark::DoNotOptimize(run.open(path).size());
  std::remove(path.c_str());
}

enum class Loop { bareStep, headlessRun, headlessRunWithTrajectory };

// range(0): 0 the start-up assembly, 1 the full table; range(1): the loop.
// Each iteration is 100 steps with a kick before every 50th; the headless
// run's loop takes them through a Run, with its history, and with a
// trajectory frame after every 10th.
void BM_Steps(benchmark::State &bench) {
  physik::NoMessages messages;
  run::Run run(messages);
  run::Start start;
  start.opened = bench.range(0) == 0 ? benchsupport::startUpAssembly()
                                     : benchsupport::fullTable();
  run.begin(std::move(start));
  physik::SimulationState &state = run.editState();
  const auto loop = static_cast<Loop>(bench.range(1));
  constexpr std::int64_t steps = 100;
  const std::string path = scratchPath("trajectory.xyz");
  if (loop == Loop::headlessRunWithTrajectory)
    run.startTrajectory(path);
  for (auto _ : bench) {
    if (loop == Loop::bareStep) {
      state.paused = false;
      for (std::int64_t k = 1; k <= steps; ++k) {
        if (k % 50 == 0)
          physik::requestShake(state);
        physik::stepSimulation(state);
      }
      continue;
    }
    for (std::int64_t k = 1; k <= steps; ++k) {
      if (k % 50 == 0)
        run.kick();
      run.step();
      if (k % 10 == 0)
        run.recordFrame();
    }
  }
  run.stopTrajectory();
  std::remove(path.c_str());
  bench.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(steps),
                         benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_SaveFullStateText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFullStateFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFullStateFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHostileStateFile)
    ->DenseRange(0, 3)
    ->ArgName("kind")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Steps)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"full", "loop"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
