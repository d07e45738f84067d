// Cost of one running step: the start-up assembly (92 particles) and a full
// table of 1000 particles, shells side by side. The step is quadratic in the
// particle count, so each run also reports the time per pair visited.
#include "simulation/builder.h"
#include "simulation/time_step.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using physik::SimulationState;

std::unique_ptr<SimulationState> startUpAssembly() {
  auto state = std::make_unique<SimulationState>();
  Vektor::initUnitFrame(state->unitFrame);
  physik::initSimulation(*state);
  return state;
}

// Copies of the start-up shell on a 3 x 3 grid across the wrapped x-y
// square, in layers along z, until the table is full; the last copy is cut
// short and keeps the springs among the particles it has.
std::unique_ptr<SimulationState> fullTable() {
  const auto shell = startUpAssembly();
  const int shellSize = shell->particleCount;
  auto state = std::make_unique<SimulationState>();
  Vektor::initUnitFrame(state->unitFrame);
  const float spacing = 500.0f / 3;
  for (int copy = 0; state->particleCount < physik::maxParticles; ++copy) {
    const Vektor::Vector3 shift{spacing * (copy % 3), spacing * (copy / 3 % 3),
                                200.0f * (copy / 9)};
    const int first = state->particleCount;
    const int count = std::min(shellSize, physik::maxParticles - first);
    for (int i = 1; i <= count; ++i) {
      physik::Particle p = shell->particles[i];
      p.position = Vektor::addVectors(p.position, shift);
      state->particles[first + i] = p;
      for (int j = 1; j <= count; ++j)
        state->bonds[first + i][first + j] = shell->bonds[i][j];
    }
    state->particleCount = first + count;
  }
  state->histogramBins = shell->histogramBins;
  return state;
}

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
