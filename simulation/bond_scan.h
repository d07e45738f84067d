// Reading the bonds i < j out of the bond table fast: sixteen entries of a
// row are compared at a time (SSE2), and the indices of the bonded ones are
// written out without a branch per entry, from a table of the set bits of
// each byte mask.
#pragma once

#include "simulation/state.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace physik::bondscan {

static_assert(sizeof(bool) == 1 && sizeof(SimulationState::bonds) ==
                                       (maxParticles + 1) * (maxParticles + 1),
              "the bond table is read as bytes, row after row");
inline constexpr int rowLength = maxParticles + 1;

// A row i < n is read from i + 1 in blocks of 64 bytes, which end within the
// table.
static_assert((maxParticles - 1) * rowLength + maxParticles + 64 <=
              rowLength * rowLength);

struct BitPositions {
  // For each mask of eight bits: the positions of its set bits, in order, as
  // eight 16-bit lanes (the rest 0), and how many there are.
  alignas(16) std::array<std::array<std::int16_t, 8>, 256> positions{};
  std::array<std::uint8_t, 256> count{};
  constexpr BitPositions() {
    for (int m = 0; m < 256; ++m) {
      int n = 0;
      for (int b = 0; b < 8; ++b)
        if (m & (1 << b))
          positions[m][n++] = std::int16_t(b);
      count[m] = std::uint8_t(n);
    }
  }
};
inline constexpr BitPositions bitPositions;

// Appends the pairs (to, base + p) for every set bit p of the eight-bit mask;
// writes eight entries from count on whatever the mask.
inline void appendSetBits(std::int16_t *first, std::int16_t *second, int &count,
                          unsigned mask, int base, int to) {
  const __m128i offsets = _mm_load_si128(
      reinterpret_cast<const __m128i *>(bitPositions.positions[mask].data()));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(second + count),
                   _mm_add_epi16(offsets, _mm_set1_epi16(std::int16_t(base))));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(first + count),
                   _mm_set1_epi16(std::int16_t(to)));
  count += bitPositions.count[mask];
}

// Bits for the entries base ... base + 15 that are at most last.
inline unsigned entriesUpTo(int last, int base) {
  const int valid = last + 1 - base;
  return valid >= 16 ? 0xffffu : valid <= 0 ? 0u : (1u << valid) - 1;
}

// Appends the bonds (i, j) with i < j <= particleCount, in order of j: at
// most particleCount - i pairs, and writes up to 16 entries beyond them.
inline void appendRow(const SimulationState &state, int i, std::int16_t *first,
                      std::int16_t *second, int &count) {
  const int n = state.particleCount;
  const auto *row =
      reinterpret_cast<const unsigned char *>(&state.bonds) + i * rowLength;
  for (int j = i + 1; j <= n; j += 64) {
    __m128i block[4];
    for (int q = 0; q < 4; ++q)
      block[q] =
          _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + j + 16 * q));
    const __m128i any = _mm_or_si128(_mm_or_si128(block[0], block[1]),
                                     _mm_or_si128(block[2], block[3]));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xffff)
      continue;
    for (int q = 0; q < 4; ++q) {
      const int base = j + 16 * q;
      const unsigned bonded = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(
                                  block[q], _mm_setzero_si128()))) &
                              entriesUpTo(n, base);
      appendSetBits(first, second, count, bonded & 0xff, base, i);
      appendSetBits(first, second, count, bonded >> 8, base + 8, i);
    }
  }
}

// The bond list keeps a copy of each row i < n in the blocks of 32 bytes,
// counted from the row's start, from the one with entry i + 1 to the one with
// entry n (the last may reach past the row into the next: still within the
// table), and compares exactly those blocks. Column of blocks b holds them
// for rows 1 ... lastRowCopiedIn(b, n); the copy holds them one after the
// other, column after column, so that it is small enough to stay in the
// nearest cache, and the comparison, going down the columns, has no setup
// per row.
inline constexpr int copiedBlockBytes = 32;
constexpr int copiedBlocksEnd(int n) { return n / copiedBlockBytes + 1; }
constexpr int lastRowCopiedIn(int b, int n) {
  return std::min(n - 1, (b + 1) * copiedBlockBytes - 2);
}
// Where in the table the first block of column b lies, and the last.
constexpr int firstCopiedAt(int b) { return rowLength + b * copiedBlockBytes; }
constexpr int lastCopiedAt(int b, int n) {
  return lastRowCopiedIn(b, n) * rowLength + b * copiedBlockBytes;
}
constexpr int copiedBytesAtMost() {
  int blocks = 0;
  for (int b = 0; b < copiedBlocksEnd(maxParticles); ++b)
    blocks += lastRowCopiedIn(b, maxParticles);
  return blocks * copiedBlockBytes;
}
static_assert((maxParticles / copiedBlockBytes + 1) * copiedBlockBytes <=
              maxParticles + 64);

// Three entries past count set to the pair (1, 1), so that groups of four
// can be read; its lanes are not counted.
inline void padToFour(std::int16_t *first, std::int16_t *second, int count) {
  for (int k = count; k < count + 3; ++k)
    first[k] = second[k] = 1;
}

} // namespace physik::bondscan
