// A simulation state for the flat-view tests: empty, with the flat frame at
// the value it has after start-up.
#pragma once

#include "simulation/state.h"

#include <memory>

namespace flattest {

inline std::unique_ptr<physik::SimulationState> startState() {
  auto state = std::make_unique<physik::SimulationState>();
  Vektor::initUnitFrame(state->unitFrame);
  state->flatFrame = state->unitFrame;
  state->flatFrame.ez = state->flatFrame.ey;
  state->flatFrame.ey = Vektor::Vector3{-0.5f, 0.5f, 0};
  state->histogramBins = 200;
  return state;
}

inline void addParticle(physik::SimulationState &state,
                        Vektor::Vector3 position) {
  state.particles[++state.particleCount].position = position;
}

inline void bond(physik::SimulationState &state, int i, int j) {
  state.bonds[i][j] = 1;
  state.bonds[j][i] = 1;
}

} // namespace flattest
