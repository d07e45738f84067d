/*
 * Times the flat view's drawing of the start-up assembly, once into an image and once into a
 * SilentPicture, and the axis gauge into an image. Each benchmark builds its picture and state
 * outside the timed loop.
 */
#include "flatview/flat_view.h"
#include "simulation/builder.h"
#include "tests/flatview/flat_state.h"
#include "tests/support/silent_picture.h"
#include "window/image_picture.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<flattest::FlatState> startAssembly(flatview::Picture &picture) {
  auto state = flattest::startState();
  // Stores a pointer to the caller's picture, so the picture must outlive the state; the
  // benchmarks declare it first.
  state->view.flatPicture = &picture;
  physik::initSimulation(*state->sim);
  return state;
}

void flatDrawIntoImage(benchmark::State &run) {
  ImagePicture picture(Qt::white, Qt::black, QSize(425, 305));
  auto state = startAssembly(picture);
  for (auto _ : run)
    flattest::draw(*state, picture);
}
BENCHMARK(flatDrawIntoImage)->Unit(benchmark::kMillisecond);

void flatDrawProjectionOnly(benchmark::State &run) {
  testsupport::SilentPicture picture;
  auto state = startAssembly(picture);
  for (auto _ : run)
    flattest::draw(*state, picture);
}
BENCHMARK(flatDrawProjectionOnly)->Unit(benchmark::kMicrosecond);

void axisGaugeIntoImage(benchmark::State &run) {
  ImagePicture picture(Qt::white, Qt::black, QSize(97, 89));
  testsupport::SilentPicture silent;
  // The state holds the silent picture, while the gauge goes into the image passed in the loop.
  auto state = startAssembly(silent);
  for (auto _ : run)
    flatview::drawAxisGauge(state->view, picture);
}
BENCHMARK(axisGaugeIntoImage)->Unit(benchmark::kMicrosecond);

} // namespace

// Text needs fonts, and fonts need a GUI application.
int main(int argc, char **argv) {
  // Takes the benchmark library's own flags out of argv before Qt reads it.
  benchmark::Initialize(&argc, argv);
  QGuiApplication application(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
