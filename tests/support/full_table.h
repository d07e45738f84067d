// States that tests and benchmarks share: the start-up assembly and a full
// table of 1000 particles made of copies of it.
#pragma once

#include "simulation/builder.h"
#include "tests/support/shell_copies.h"
#include "tests/support/start_up_state.h"

#include <algorithm>
#include <memory>

namespace testsupport {

// Copies of the start-up shell on a 3 x 3 grid across the wrapped x-y
// square, in layers along z, until the table is full; the last copy is cut
// short and keeps the springs and triangles among the particles it has.
inline std::unique_ptr<physik::SimulationState> fullTable() {
  const auto shell = startUpState({.running = false});
  auto state = std::make_unique<physik::SimulationState>();
  Vektor::initUnitFrame(state->unitFrame);
  const float spacing = 500.0f / 3;
  for (int copy = 0; state->particleCount < physik::maxParticles; ++copy) {
    const Vektor::Vector3 shift{spacing * static_cast<float>(copy % 3),
                                spacing * static_cast<float>(copy / 3 % 3),
                                200.0f * static_cast<float>(copy / 9)};
    const int first = state->particleCount;
    const int count = testsupport::appendShiftedCopy(*state, *shell, shift);
    for (int t = 1; t <= shell->triangleCount; ++t) {
      const physik::TriangleRef &r = shell->triangles[t];
      if (std::max({r.a, r.b, r.c}) <= count)
        state->triangles[++state->triangleCount] = {
            static_cast<std::int16_t>(r.a + first),
            static_cast<std::int16_t>(r.b + first),
            static_cast<std::int16_t>(r.c + first)};
    }
  }
  state->histogramBins = shell->histogramBins;
  return state;
}

} // namespace testsupport
