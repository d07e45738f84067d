#include "simulation/bond_list.h"

#include "simulation/bond_scan.h"

#include <algorithm>
#include <cstring>

namespace physik {

// Row i from i + 1 on, in blocks of 16 bytes; the last block may reach past
// the live square, and is copied and compared whole. Differences are
// gathered without an early exit, which would be a branch per block.
bool BondList::sameAsListed(const SimulationState &state) const {
  const int n = state.particleCount;
  if (n != listedCount_)
    return false;
  const auto *table = reinterpret_cast<const unsigned char *>(&state.bonds);
  const auto *copy = reinterpret_cast<const unsigned char *>(&copy_);
  __m128i differ = _mm_setzero_si128();
  for (int i = 1; i < n; ++i) {
    const int at = i * bondscan::rowLength;
    for (int j = i + 1; j <= n; j += 16)
      differ = _mm_or_si128(
          differ,
          _mm_xor_si128(_mm_loadu_si128(
                            reinterpret_cast<const __m128i *>(table + at + j)),
                        _mm_loadu_si128(
                            reinterpret_cast<const __m128i *>(copy + at + j))));
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) ==
         0xffff;
}

void BondList::list(const SimulationState &state) {
  const int n = state.particleCount;
  const auto *table = reinterpret_cast<const unsigned char *>(&state.bonds);
  auto *copy = reinterpret_cast<unsigned char *>(&copy_);
  count_ = 0;
  complete_ = true;
  for (int i = 1; i < n; ++i) {
    const int at = i * bondscan::rowLength;
    const int length = (n - i + 15) / 16 * 16;
    std::memcpy(copy + at + i + 1, table + at + i + 1, length);
    if (complete_ && count_ + (n - i) > capacity)
      complete_ = false;
    if (complete_)
      bondscan::appendRow(state, i, first_.data(), second_.data(), count_);
  }
  if (!complete_)
    count_ = 0;
  bondscan::padToFour(first_.data(), second_.data(), count_);
  listedCount_ = n;
}

bool BondList::update(const SimulationState &state) {
  if (!sameAsListed(state))
    list(state);
  return complete_;
}

} // namespace physik
