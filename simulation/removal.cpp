#include "simulation/removal.h"

#include <cstdint>

namespace physik {

namespace {

// Old index of the particle that takes slot `slot` once `removed` is gone.
int sourceIndex(int slot, int removed) {
  return slot < removed ? slot : slot + 1;
}

// Cuts row and column `removed` out of the live square of the bond matrix.
// Every new entry (r, s) comes from an old entry at or after it in row-major
// order, so walking forwards in place never reads an entry already moved.
void removeFromBonds(SimulationState &state, int removed, int count) {
  auto &bonds = state.bonds;
  for (int r = 1; r < count; ++r) {
    const int fromRow = sourceIndex(r, removed);
    for (int s = 1; s < count; ++s)
      bonds[r][s] = bonds[fromRow][sourceIndex(s, removed)];
  }
  // The slot that fell out of the live square keeps no springs, so nothing
  // stale can turn up if the square ever grows again.
  for (int k = 1; k <= count; ++k) {
    bonds[count][k] = false;
    bonds[k][count] = false;
  }
}

bool touches(const TriangleRef &t, int index) {
  return t.a == index || t.b == index || t.c == index;
}

std::int32_t renumbered(std::int32_t corner, int removed) {
  return corner > removed ? corner - 1 : corner;
}

// A triangle that loses a corner is dropped: kept, it would name whichever
// particle moved into the slot. The others keep their order.
void removeFromTriangles(SimulationState &state, int removed) {
  int kept = 0;
  for (int t = 1; t <= state.triangleCount; ++t) {
    const TriangleRef old = state.triangles[t];
    if (touches(old, removed))
      continue;
    ++kept;
    state.triangles[kept] = {renumbered(old.a, removed),
                             renumbered(old.b, removed),
                             renumbered(old.c, removed)};
  }
  state.triangleCount = kept;
}

} // namespace

void removeParticle(SimulationState &state, int index) {
  const int count = state.particleCount;
  // 0 means none; a stale selection may point past the live range.
  if (index < 1 || index > count)
    return;

  removeFromBonds(state, index, count);
  // The last record stays where it is, above the live range.
  for (int i = index; i < count; ++i)
    state.particles[i] = state.particles[i + 1];
  state.particleCount = count - 1;
  removeFromTriangles(state, index);
  // The pull lets go of a removed particle and follows the renumbering.
  Pull &pull = state.pull;
  if (pull.active && pull.particle == index)
    pull = Pull{};
  pull.particle = renumbered(pull.particle, index);
}

} // namespace physik
