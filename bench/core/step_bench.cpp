// Cost of one running step: the start-up assembly (92 particles) and a full
// table of 1000 particles, shells side by side. The step is quadratic in the
// particle count, so each run also reports the time per pair visited. The
// energies are timed on the same states, alone and after every step, as the
// program forms them (with the lists of the bonds and of the near shell pairs
// kept from call to call), and alone from scratch (the lists' fallback).
// Alone, the state is the same on every call, so that a kept list is never
// rebuilt: the cost after every step (the difference of the rows with and
// without the energies) is the honest one, and the kicked rows keep the
// shell moving, with marks for mode 1, so that the lists are rebuilt as they
// are in a lively run.
#include "bench/support/full_table.h"
#include "simulation/energy.h"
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
  const auto workspace = std::make_unique<physik::EnergyWorkspace>();
  for (auto _ : bench)
    benchmark::DoNotOptimize(physik::computeEnergies(state, *workspace));
  bench.counters["particles"] = state.particleCount;
}

void runEnergiesFromTheTable(benchmark::State &bench, SimulationState &state) {
  kickAndRun(bench, state);
  for (auto _ : bench)
    benchmark::DoNotOptimize(physik::computeEnergies(state));
  bench.counters["particles"] = state.particleCount;
}

void runStepsWithEnergies(benchmark::State &bench, SimulationState &state) {
  state.paused = false;
  state.attractionMode = static_cast<physik::AttractionMode>(bench.range(0));
  const auto workspace = std::make_unique<physik::EnergyWorkspace>();
  for (auto _ : bench) {
    physik::stepSimulation(state);
    benchmark::DoNotOptimize(physik::computeEnergies(state, *workspace));
  }
  bench.counters["particles"] = state.particleCount;
}

// The start-up assembly kicked every 100 steps, with every third shell
// particle marked.
void runKickedSteps(benchmark::State &bench, bool withEnergies) {
  const auto state = startUpAssembly();
  state->paused = false;
  state->attractionMode = static_cast<physik::AttractionMode>(bench.range(0));
  for (int i = 1; i <= 60; i += 3)
    state->particles[i].marked = true;
  const auto workspace = std::make_unique<physik::EnergyWorkspace>();
  int step = 0;
  for (auto _ : bench) {
    if (step++ % 100 == 0)
      physik::requestShake(*state);
    physik::stepSimulation(*state);
    if (withEnergies)
      benchmark::DoNotOptimize(physik::computeEnergies(*state, *workspace));
  }
  bench.counters["particles"] = state->particleCount;
}

void BM_StepKickedStartUpAssembly(benchmark::State &bench) {
  runKickedSteps(bench, false);
}

void BM_StepWithEnergiesKickedStartUpAssembly(benchmark::State &bench) {
  runKickedSteps(bench, true);
}

void BM_EnergiesStartUpAssembly(benchmark::State &bench) {
  const auto state = startUpAssembly();
  runEnergies(bench, *state);
}

void BM_EnergiesFullTable(benchmark::State &bench) {
  const auto state = fullTable();
  runEnergies(bench, *state);
}

void BM_EnergiesFromTheTableStartUpAssembly(benchmark::State &bench) {
  const auto state = startUpAssembly();
  runEnergiesFromTheTable(bench, *state);
}

void BM_EnergiesFromTheTableFullTable(benchmark::State &bench) {
  const auto state = fullTable();
  runEnergiesFromTheTable(bench, *state);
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
BENCHMARK(BM_EnergiesStartUpAssembly)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_EnergiesFullTable)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_EnergiesFromTheTableStartUpAssembly)->Arg(0)->Arg(2);
BENCHMARK(BM_EnergiesFromTheTableFullTable)->Arg(0)->Arg(2);
BENCHMARK(BM_StepWithEnergiesStartUpAssembly)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_StepWithEnergiesFullTable)->Arg(0)->Arg(2);
BENCHMARK(BM_StepKickedStartUpAssembly)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_StepWithEnergiesKickedStartUpAssembly)->Arg(0)->Arg(1)->Arg(2);

} // namespace

BENCHMARK_MAIN();
