// Cost of one running step: the start-up assembly (92 particles) and a full
// table of 1000 particles, shells side by side. The step is quadratic in the
// particle count, so each run also reports the time per pair visited.
#include "bench/support/full_table.h"
#include "simulation/time_step.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using benchsupport::fullTable;
using benchsupport::startUpAssembly;
using physik::SimulationState;

void runSteps(benchmark::State &bench, SimulationState &state) {
  state.paused = false;
  state.attractionMode = static_cast<physik::AttractionMode>(bench.range(0));
  for (auto _ : bench)
    physik::stepSimulation(state);
  const double n = state.particleCount;
  bench.counters["particles"] = n;
  bench.counters["time_per_pair"] = benchmark::Counter(
      n * (n - 1) / 2, benchmark::Counter::kIsIterationInvariantRate |
                           benchmark::Counter::kInvert);
}

void BM_StepStartUpAssembly(benchmark::State &bench) {
  const auto state = startUpAssembly();
  runSteps(bench, *state);
}

void BM_StepFullTable(benchmark::State &bench) {
  const auto state = fullTable();
  runSteps(bench, *state);
}

// The argument is the attraction mode.
BENCHMARK(BM_StepStartUpAssembly)->Arg(0)->Arg(2);
BENCHMARK(BM_StepFullTable)->Arg(0)->Arg(2);

} // namespace

BENCHMARK_MAIN();
