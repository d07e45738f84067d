// Cost of one running step: the start-up assembly (92 particles), a full
// table of 1000 particles, shells side by side, and the shells of 272, 632
// and 932 particles ((h, k) = (3, 0), (4, 1), (5, 1)), the last also with
// pins and a pull. The step is quadratic in
// the particle count, so each run also reports the time per pair visited. The
// energies are timed on the same states, alone (on a state kicked and run for
// a while) and after every step, as the headless run forms them.
#include "bench/support/full_table.h"
#include "simulation/energy.h"
#include "simulation/time_step.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using benchsupport::fullTable;
using benchsupport::startUpAssembly;
using physik::SimulationState;

void runSteps(benchmark::State &bench, SimulationState &state,
              std::int64_t mode) {
  state.paused = false;
  state.attractionMode = static_cast<physik::AttractionMode>(mode);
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
  runSteps(bench, *state, bench.range(0));
}

void BM_StepFullTable(benchmark::State &bench) {
  const auto state = fullTable();
  runSteps(bench, *state, bench.range(0));
}

// The arguments are h, k and the attraction mode.
void BM_StepShell(benchmark::State &bench) {
  const auto state =
      benchsupport::shellAssembly(int(bench.range(0)), int(bench.range(1)));
  runSteps(bench, *state, bench.range(2));
}

// The shell of 932 particles held by three pinned particles and pulled by
// a fourth toward a point a shell radius out: the cost of pins and a pull
// beside the same shell's step without them.
void BM_StepHeldShell(benchmark::State &bench) {
  const auto state = benchsupport::shellAssembly(5, 1);
  for (int i : {1, 2, 3})
    state->particles[i].pinned = true;
  const Vektor::Vector3 p = state->particles[500].position;
  state->pull = {true, 500, {2 * p.x, 2 * p.y, 2 * p.z}, p};
  runSteps(bench, *state, bench.range(0));
}

// A state that has run for a while after a kick, so that the shell is no
// longer as built.
void kickAndRun(benchmark::State &bench, SimulationState &state) {
  state.paused = false;
  state.attractionMode = static_cast<physik::AttractionMode>(bench.range(0));
  physik::requestShake(state);
  for (int step = 0; step < 300; ++step)
    physik::stepSimulation(state);
}

void runEnergies(benchmark::State &bench, SimulationState &state) {
  kickAndRun(bench, state);
  for (auto _ : bench)
    benchmark::DoNotOptimize(physik::computeEnergies(state));
  bench.counters["particles"] = state.particleCount;
}

void runStepsWithEnergies(benchmark::State &bench, SimulationState &state) {
  state.paused = false;
  state.attractionMode = static_cast<physik::AttractionMode>(bench.range(0));
  for (auto _ : bench) {
    physik::stepSimulation(state);
    benchmark::DoNotOptimize(physik::computeEnergies(state));
  }
  bench.counters["particles"] = state.particleCount;
}

void BM_EnergiesStartUpAssembly(benchmark::State &bench) {
  const auto state = startUpAssembly();
  runEnergies(bench, *state);
}

void BM_EnergiesFullTable(benchmark::State &bench) {
  const auto state = fullTable();
  runEnergies(bench, *state);
}

void BM_StepWithEnergiesStartUpAssembly(benchmark::State &bench) {
  const auto state = startUpAssembly();
  runStepsWithEnergies(bench, *state);
}

void BM_StepWithEnergiesFullTable(benchmark::State &bench) {
  const auto state = fullTable();
  runStepsWithEnergies(bench, *state);
}

// The argument is the attraction mode.
BENCHMARK(BM_StepStartUpAssembly)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_StepFullTable)->Arg(0)->Arg(2);
BENCHMARK(BM_StepShell)
    ->ArgNames({"h", "k", "mode"})
    ->ArgsProduct({{3}, {0}, {0, 2}})
    ->ArgsProduct({{4}, {1}, {0, 2}})
    ->ArgsProduct({{5}, {1}, {0, 2}});
BENCHMARK(BM_StepHeldShell)->Arg(0)->Arg(2);
BENCHMARK(BM_EnergiesStartUpAssembly)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_EnergiesFullTable)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_StepWithEnergiesStartUpAssembly)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_StepWithEnergiesFullTable)->Arg(0)->Arg(2);

} // namespace

BENCHMARK_MAIN();
