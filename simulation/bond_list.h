// The bonds i < j of a state's bond table as a list in order of i, then j,
// so that the energies need not read the whole table on every step. It keeps
// a copy of the upper half of the table's live square and compares it before
// use: any change (the builder, a removal, a loaded file, undo) lists the
// bonds anew, with no counter that every writer would have to keep.
//
// The owner keeps one per state it follows (about 750 kB: make it once).
#pragma once

#include "simulation/bond_scan.h"
#include "simulation/lane_width.h"
#include "simulation/state.h"

#include <array>
#include <cstdint>

namespace physik {

class BondList {
public:
  static constexpr int capacity = 16384;

  // Brings the list up to date with state's bonds, comparing them on lanes
  // of the given width. False when the state has more bonds than the list
  // holds.
  bool update(const SimulationState &state,
              LaneWidth width = widestLaneWidth());

  int count() const { return count_; }
  // Whether the list holds every bond of the state it was last brought up
  // to date with (else it holds none).
  bool complete() const { return complete_; }
  // Counts the listings: changes whenever the bonds changed since the last
  // update, so that what depends on them can tell.
  std::uint64_t listing() const { return listing_; }
  // The pairs i < j for k < count(), as the byte offsets of i and j, and
  // listedPairPadding entries (1, 1) beyond them.
  const std::int32_t *firstAt() const { return firstAt_.data(); }
  const std::int32_t *secondAt() const { return secondAt_.data(); }

private:
  bool sameAsListed(const SimulationState &state, LaneWidth width) const;
  void list(const SimulationState &state);

  // Room for a row's sixteen entries written beyond the count.
  static constexpr int room = capacity + maxParticles + 16;
  int listedCount_ = -1;
  std::uint64_t listing_ = 0;
  bool complete_ = false;
  int count_ = 0;
  std::array<std::int16_t, room> first_{};
  std::array<std::int16_t, room> second_{};
  std::array<std::int32_t, room> firstAt_{};
  std::array<std::int32_t, room> secondAt_{};
  alignas(32) std::array<unsigned char, bondscan::copiedBytesAtMost()> copy_{};
};

} // namespace physik
