/*
 * Copies the simulation state into a Snapshot and back, either whole or only the small part that
 * minor actions touch. The state's tables count from 1 and the snapshot's vectors from 0, so the
 * copies shift by one. swapWithSnapshot() joins the two directions, which lets one history entry
 * serve both undo and redo.
 */
#include "control/snapshot.h"

#include <algorithm>
#include <utility>

namespace control {

namespace {

// Every particle ever made has a kind; a slot never used has none.
int lastUsedSlot(const physik::SimulationState &state) {
  // Searches from the top, so gaps do not matter: with 5 live particles and a removed one still in
  // slot 8, the result is 8.
  for (int i = physik::maxParticles; i > state.particleCount; --i)
    if (state.particles[i].kind != physik::Particle{}.kind)
      return i;
  return state.particleCount;
}

} // namespace

void takeSnapshot(const physik::SimulationState &state,
                  const WindowNumbers &window, Snapshot &snapshot, bool whole) {
  const int n = state.particleCount;
  snapshot.whole = whole;
  snapshot.particleCount = n;
  snapshot.shakeRequested = state.shakeRequested;
  snapshot.attractionMode = state.attractionMode;
  snapshot.laws = state.laws;
  snapshot.pull = state.pull;
  snapshot.window = window;
  // The vectors of a whole snapshot may keep old contents here; restoreSnapshot() does not read
  // them while `whole` is false.
  if (!whole) {
    snapshot.marks.resize(std::size_t(n));
    for (int i = 1; i <= n; ++i) {
      const physik::Particle &p = state.particles[i];
      snapshot.marks[std::size_t(i - 1)] = static_cast<std::uint8_t>(
          (p.marked ? markBit : 0) | (p.pinned ? pinBit : 0));
    }
    return;
  }
  const int used = lastUsedSlot(state);
  snapshot.particles.assign(state.particles.begin() + 1,
                            state.particles.begin() + 1 + used);
  // Rows are packed without the unused index 0: with n = 3, the spring between 2 and 3 lies at (2
  // - 1) * 3 + 2 = 5.
  snapshot.bonds.resize(std::size_t(n) * std::size_t(n));
  for (int i = 1; i <= n; ++i)
    std::copy(state.bonds[i].begin() + 1, state.bonds[i].begin() + 1 + n,
              snapshot.bonds.begin() + std::ptrdiff_t(i - 1) * n);
  snapshot.triangles.assign(state.triangles.begin() + 1,
                            state.triangles.begin() + 1 + state.triangleCount);
  snapshot.forces.assign(state.forces.begin() + 1,
                         state.forces.begin() + 1 + n);
  snapshot.stepCount = state.stepCount;
  snapshot.histogramBins = state.histogramBins;
  snapshot.shellSize = state.shellSize;
  // Allocated once per snapshot, then overwritten when its storage is used again.
  if (snapshot.random == nullptr)
    snapshot.random = std::make_unique<std::mt19937>();
  *snapshot.random = state.ownRandomSource().engine();
}

void restoreSnapshot(const Snapshot &snapshot, physik::SimulationState &state,
                     WindowNumbers &window) {
  state.shakeRequested = snapshot.shakeRequested;
  state.attractionMode = snapshot.attractionMode;
  state.laws = snapshot.laws;
  state.pull = snapshot.pull;
  window = snapshot.window;
  if (!snapshot.whole) {
    // Taken with the particles the state has now (the history puts entries
    // back in order).
    const int n = std::min<int>(state.particleCount,
                                static_cast<int>(snapshot.marks.size()));
    for (int i = 1; i <= n; ++i) {
      const std::uint8_t flags = snapshot.marks[std::size_t(i - 1)];
      state.particles[i].marked = (flags & markBit) != 0;
      state.particles[i].pinned = (flags & pinBit) != 0;
    }
    return;
  }
  // Both are read before the copies below overwrite the particles and the count they depend on.
  const int before = lastUsedSlot(state);
  const int oldCount = state.particleCount;
  const int n = snapshot.particleCount;
  const int kept = int(snapshot.particles.size());
  std::copy(snapshot.particles.begin(), snapshot.particles.end(),
            state.particles.begin() + 1);
  // Empties slots used since the snapshot, so that lastUsedSlot() does not find them later. With 5
  // kept and 8 used before, slots 6 to 8 are reset.
  for (int i = kept + 1; i <= before; ++i)
    state.particles[i] = physik::Particle{};
  state.particleCount = n;
  for (int i = 1; i <= n; ++i)
    std::copy(snapshot.bonds.begin() + std::ptrdiff_t(i - 1) * n,
              snapshot.bonds.begin() + std::ptrdiff_t(i) * n,
              state.bonds[i].begin() + 1);
  // Springs outside the live square are zero.
  for (int i = n + 1; i <= oldCount; ++i)
    for (int k = 1; k <= oldCount; ++k) {
      // Going from 5 particles to 3 clears rows and columns 4 and 5; when the count grows, the
      // loop does not run.
      state.bonds[i][k] = 0;
      state.bonds[k][i] = 0;
    }
  state.triangleCount = std::int32_t(snapshot.triangles.size());
  std::copy(snapshot.triangles.begin(), snapshot.triangles.end(),
            state.triangles.begin() + 1);
  std::copy(snapshot.forces.begin(), snapshot.forces.end(),
            state.forces.begin() + 1);
  state.stepCount = snapshot.stepCount;
  state.histogramBins = snapshot.histogramBins;
  state.shellSize = snapshot.shellSize;
  if (snapshot.random != nullptr)
    state.ownRandomSource().setEngine(*snapshot.random);
}

void swapWithSnapshot(Snapshot &snapshot, Snapshot &scratch,
                      physik::SimulationState &state, WindowNumbers &window) {
  Snapshot &live = scratch;
  // The live state is saved before the restore overwrites it, and with the same `whole`, so the
  // entry can be exchanged again the other way.
  takeSnapshot(state, window, live, snapshot.whole);
  restoreSnapshot(snapshot, state, window);
  std::swap(live, snapshot);
}

} // namespace control
