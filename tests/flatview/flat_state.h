// A simulation state and a flat view for the flat-view tests: no particles,
// with the flat frame at the value it has after start-up.
#pragma once

#include "flatview/flat_view.h"
#include "simulation/state.h"

#include <memory>

namespace flattest {

struct FlatState {
  // The state holds a 1000 × 1000 bond matrix: it lives on the heap.
  std::unique_ptr<physik::SimulationState> sim =
      std::make_unique<physik::SimulationState>();
  flatview::FlatView view;
};

inline std::unique_ptr<FlatState> startState() {
  auto state = std::make_unique<FlatState>();
  Vektor::initUnitFrame(state->sim->unitFrame);
  flatview::initFlatView(state->view, state->sim->unitFrame, nullptr);
  state->sim->histogramBins = 200;
  return state;
}

inline void draw(FlatState &state, flatview::Picture &picture) {
  flatview::drawFlatView(state.view, *state.sim, picture);
}

inline void addParticle(FlatState &state, Vektor::Vector3 position) {
  state.sim->particles[++state.sim->particleCount].position = position;
}

inline void bond(FlatState &state, int i, int j) {
  state.sim->bonds[i][j] = true;
  state.sim->bonds[j][i] = true;
}

} // namespace flattest
