#include "simulation/bond_list.h"

#include "simulation/bond_scan.h"

#include <algorithm>
#include <cstring>

namespace physik {

// Row i holds its bonds with j > i in entries i + 1 ... n. The list copies
// them in the aligned blocks of 16 bytes from the one with entry i + 1 to the
// one with entry n (the last may reach past the row into the next: still
// within the table); the comparison reads just the entries, row after row as
// they lie in memory, with the C library's memcmp, which is faster on these
// short rows than a loop of blocks of our own (its loop and its loads are as
// wide as the machine allows; the answer does not depend on them).
namespace {

constexpr int blockBytes = 16;

int firstBlock(int i) { return (i + 1) / blockBytes; }

} // namespace

bool BondList::sameAsListed(const SimulationState &state) const {
  const int n = state.particleCount;
  if (n != listedCount_)
    return false;
  const auto *table = reinterpret_cast<const unsigned char *>(&state.bonds);
  const auto *copy = reinterpret_cast<const unsigned char *>(&copy_);
  for (int i = 1; i < n; ++i) {
    const int at = i * bondscan::rowLength + i + 1;
    if (std::memcmp(table + at, copy + at, n - i) != 0)
      return false;
  }
  return true;
}

void BondList::list(const SimulationState &state) {
  const int n = state.particleCount;
  const auto *table = reinterpret_cast<const unsigned char *>(&state.bonds);
  auto *copy = reinterpret_cast<unsigned char *>(&copy_);
  count_ = 0;
  complete_ = true;
  for (int i = 1; i < n; ++i) {
    const int first = firstBlock(i) * blockBytes;
    const int end = (n / blockBytes + 1) * blockBytes;
    const int at = i * bondscan::rowLength;
    std::memcpy(copy + at + first, table + at + first, end - first);
    if (complete_ && count_ + (n - i) > capacity)
      complete_ = false;
    if (complete_)
      bondscan::appendRow(state, i, first_.data(), second_.data(), count_);
  }
  if (!complete_)
    count_ = 0;
  bondscan::padToFour(first_.data(), second_.data(), count_);
  for (int k = 0; k < count_ + 3; ++k) {
    firstAt_[k] = particleByteOffset(first_[k]);
    secondAt_[k] = particleByteOffset(second_[k]);
  }
  listedCount_ = n;
  ++listing_;
}

bool BondList::update(const SimulationState &state) {
  if (!sameAsListed(state))
    list(state);
  return complete_;
}

} // namespace physik
