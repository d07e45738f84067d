/*
 * Turns the bond table into a list of pairs, rebuilt only when the table has changed. update() has
 * sameAsListed() compare the table with copy_; on a difference list() copies it afresh and
 * collects the pairs. Both must walk the blocks in the same order, since copy_ holds them without
 * an index.
 */
#include "simulation/bond_list.h"

#include "simulation/bond_scan.h"
#include "simulation/energy_wide_lanes.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace physik {

// The comparison reads back the blocks of every row that the list copied
// (bond_scan.h), with no branch until the end: a change in any of them lists
// the bonds anew (a change outside the live upper half only costs a needless
// listing).
bool BondList::sameAsListed(const SimulationState &state,
                            LaneWidth width) const {
  // The count decides which blocks the copy holds, so it is compared first; the initial -1 forces
  // a first listing.
  const int n = state.particleCount;
  if (n != listedCount_)
    return false;
  const auto *table = reinterpret_cast<const unsigned char *>(&state.bonds);
  const unsigned char *copy = copy_.data();
  if (width == LaneWidth::avx2)
    return wide::sameCopiedBlocks(table, copy, n);
  __m128i differ = _mm_setzero_si128();
  // With n = 60, column 0 covers rows 1 to 30 and column 1 rows 1 to 59, as row 31 starts at entry
  // 32.
  for (int b = 0; b < bondscan::copiedBlocksEnd(n); ++b) {
    for (int at = bondscan::firstCopiedAt(b);
         at <= bondscan::lastCopiedAt(b, n);
         at += bondscan::rowLength, copy += bondscan::copiedBlockBytes) {
      for (int half = 0; half < 32; half += 16) {
        const __m128i now = _mm_loadu_si128(
            reinterpret_cast<const __m128i *>(table + at + half));
        const __m128i then =
            _mm_load_si128(reinterpret_cast<const __m128i *>(copy + half));
        differ = _mm_or_si128(differ, _mm_xor_si128(now, then));
      }
    }
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) ==
         0xffff;
}

void BondList::list(const SimulationState &state) {
  const int n = state.particleCount;
  const auto *table = reinterpret_cast<const unsigned char *>(&state.bonds);
  unsigned char *copy = copy_.data();
  for (int b = 0; b < bondscan::copiedBlocksEnd(n); ++b)
    for (int at = bondscan::firstCopiedAt(b);
         at <= bondscan::lastCopiedAt(b, n);
         at += bondscan::rowLength, copy += bondscan::copiedBlockBytes)
      std::memcpy(copy, table + at, bondscan::copiedBlockBytes);
  count_ = 0;
  complete_ = true;
  for (int i = 1; i < n; ++i) {
    // Row i can add at most n - i pairs, so the room is checked before appendRow writes.
    if (complete_ && count_ + (n - i) > capacity)
      complete_ = false;
    if (complete_)
      bondscan::appendRow(state, i, first_.data(), second_.data(), count_);
  }
  if (!complete_)
    count_ = 0;
  for (int k = 0; k < count_; ++k) {
    firstAt_[k] = particleByteOffset(first_[k]);
    secondAt_[k] = particleByteOffset(second_[k]);
  }
  // Also overwrites offsets left behind by a longer earlier listing.
  for (int k = count_; k < count_ + listedPairPadding; ++k)
    firstAt_[k] = secondAt_[k] = particleByteOffset(1);
  listedCount_ = n;
  // Counts an incomplete listing too, as the bonds have changed all the same.
  ++listing_;
}

bool BondList::update(const SimulationState &state, LaneWidth width) {
  if (!sameAsListed(state, width))
    list(state);
  return complete_;
}

} // namespace physik
