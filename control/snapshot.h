// The whole simulation state as a value, for undo, redo and reset: what a
// user action may change (particles, springs, triangles, flags, counters,
// the physical parameters, the pull, the random generator), and the numbers
// the window holds about it.
#pragma once

#include "simulation/state.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace control {

// Numbers the window keeps beside the state that an undo must give back with
// it: the selected particle, the particle under the pointer, the mode the
// attraction button's caption shows (-1 while it still shows none), and the
// start a reset goes back to (0: the run's own; k: the k-th new run made
// from a shell size since, see run::Run::newShellRun).
struct WindowNumbers {
  std::int32_t selectedParticle = 0;
  std::int32_t pickedName = 0;
  std::int32_t attractionCaption = -1;
  std::int32_t resetStart = 0;
  bool operator==(const WindowNumbers &) const = default;
};

// Only the used part of the tables is kept: the records up to the last slot
// ever used (slots above the live range may keep what a removal left
// there, and a stale selection may name them), the live square of springs
// (the rest is always zero), the live triangles and forces.
struct Snapshot {
  // The whole state, or only what a small action changes (the pending kick,
  // the attraction mode, the marks, the laws, the pins, the pull) and the
  // window's numbers.
  bool whole = true;
  std::int32_t particleCount = 0;
  std::vector<physik::Particle> particles; // slots 1..particles.size()
  // particleCount², row by row; a whole number per entry, whatever the
  // state's own type.
  std::vector<std::int16_t> bonds;
  std::vector<physik::TriangleRef> triangles;
  std::vector<Vektor::Vector3> forces;
  decltype(physik::SimulationState::shakeRequested) shakeRequested{};
  decltype(physik::SimulationState::attractionMode) attractionMode{};
  physik::Pull pull{};
  std::int64_t stepCount = 0;
  std::int32_t histogramBins = 0;
  physik::ShellSize shellSize{};
  // Kept in every snapshot: an action that sets the laws is a small one.
  physik::ForceLaws laws;
  // Kept on the heap, and only in whole snapshots: it is 5 kB.
  std::unique_ptr<std::mt19937> random;
  // The marks and the pins of the live particles, in snapshots that are not
  // whole (markBit and pinBit).
  std::vector<std::uint8_t> marks;
  WindowNumbers window;
};

inline constexpr std::uint8_t markBit = 1;
inline constexpr std::uint8_t pinBit = 2;

// Reuses the snapshot's storage. `whole` false keeps only the pending kick,
// the attraction mode, the marks, the laws, the pins, the pull and the
// window's numbers.
void takeSnapshot(const physik::SimulationState &state,
                  const WindowNumbers &window, Snapshot &snapshot,
                  bool whole = true);
// Puts the kept state back; whether the run is paused is left as it is.
void restoreSnapshot(const Snapshot &snapshot, physik::SimulationState &state,
                     WindowNumbers &window);
// Exchanges the live state with the kept one, as much of it as the snapshot
// keeps; `scratch` lends its storage (it holds what `snapshot` held on
// return).
void swapWithSnapshot(Snapshot &snapshot, Snapshot &scratch,
                      physik::SimulationState &state, WindowNumbers &window);

} // namespace control
