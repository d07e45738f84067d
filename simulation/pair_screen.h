// Finding, four pairs at a time (SSE2), the pairs (i, j) of one row of the
// step's pair loop that can get a force: the bonded ones, and the shell
// pairs whose squared offset lies below a limit. It picks a superset of the
// pairs that the step's own test keeps, which then decides each of them
// with its own bits, in the row's order; a pair it leaves out is one the
// step would have passed over without changing a bit (see the step).
//
// The offsets are those of the step: a float difference is the rounded
// exact difference whether it is formed in float or in double and then
// rounded (double holds more than twice float's digits plus two), and so is
// the wrapped 500 - |d|. Only the squared length is summed in float here,
// within a few units of the last place of the step's double sum; the limit
// is set far above that.
#pragma once

#include "simulation/pair_offset.h"
#include "simulation/state.h"

#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace physik::pairscreen {

// The live particles' positions in columns, and a mask of the shell
// particles, with room to read four entries from any live index.
struct Columns {
  alignas(16) std::array<float, maxParticles + 4> x;
  alignas(16) std::array<float, maxParticles + 4> y;
  alignas(16) std::array<float, maxParticles + 4> z;
  alignas(16) std::array<std::uint32_t, maxParticles + 4> shell;
};

inline void fillColumns(Columns &columns, const SimulationState &state) {
  const int n = state.particleCount;
  for (int i = 1; i <= n; ++i) {
    const Particle &p = state.particles[i];
    columns.x[i] = p.position.x;
    columns.y[i] = p.position.y;
    columns.z[i] = p.position.z;
    columns.shell[i] = p.kind == shellKind ? ~0u : 0u;
  }
  // Read only under lanes that are masked out.
  for (int i = n + 1; i <= n + 3; ++i) {
    columns.x[i] = columns.y[i] = columns.z[i] = 0;
    columns.shell[i] = 0;
  }
}

// A limit that every squared offset the step keeps lies below, for a step
// limit `squared`.
inline float screenLimit(float squared) { return squared * 1.001f; }

inline __m128 wrapped(__m128 d) {
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 magnitude = _mm_andnot_ps(sign, d);
  const __m128 over = _mm_cmpgt_ps(magnitude, _mm_set1_ps(wrapThreshold));
  // (500 - |d|) * -sgn d = (|d| - 500) with the sign of d flipped in.
  const __m128 folded = _mm_xor_ps(
      _mm_sub_ps(magnitude, _mm_set1_ps(wrapPeriod)), _mm_and_ps(d, sign));
  return _mm_or_ps(_mm_and_ps(over, folded), _mm_andnot_ps(over, d));
}

// A bond row as bytes, from the table's start: the blocks read from a row
// i < n may reach past its end into the next, never past the table's.
inline const unsigned char *bondRow(const SimulationState &state, int i) {
  return reinterpret_cast<const unsigned char *>(&state.bonds) +
         std::size_t(i) * (maxParticles + 1);
}
static_assert(sizeof(bool) == 1 && sizeof(SimulationState::bonds) ==
                                       (maxParticles + 1) * (maxParticles + 1));
static_assert((maxParticles - 1) * (maxParticles + 1) + maxParticles + 16 <=
              (maxParticles + 1) * (maxParticles + 1));

// Bits 0 to 3: which of the entries j ... j + 3 of a bond row are set.
inline unsigned bondedBits(const unsigned char *row, int j) {
  std::uint32_t word;
  std::memcpy(&word, row + j, sizeof word);
  return (word & 1u) | (word >> 7 & 2u) | (word >> 14 & 4u) | (word >> 21 & 8u);
}

// Bits 0 to 3: which of j ... j + 3 are at most n.
inline unsigned liveBits(int j, int n) {
  const int live = n + 1 - j;
  return live >= 4 ? 0xfu : (1u << live) - 1;
}

// Bits 0 to 3 for j ... j + 3: bonded to particle i (at p), or a shell
// particle whose squared offset from p is below `limit`.
inline unsigned candidates(const Columns &columns, const unsigned char *row,
                           const Vektor::Vector3 &p, float limit, int j,
                           int n) {
  const __m128 dx = wrapped(
      _mm_sub_ps(_mm_loadu_ps(&columns.x[std::size_t(j)]), _mm_set1_ps(p.x)));
  const __m128 dy = wrapped(
      _mm_sub_ps(_mm_loadu_ps(&columns.y[std::size_t(j)]), _mm_set1_ps(p.y)));
  const __m128 dz =
      _mm_sub_ps(_mm_loadu_ps(&columns.z[std::size_t(j)]), _mm_set1_ps(p.z));
  const __m128 squared = _mm_add_ps(
      _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
  const __m128 near = _mm_and_ps(
      _mm_cmplt_ps(squared, _mm_set1_ps(limit)),
      _mm_castsi128_ps(_mm_loadu_si128(
          reinterpret_cast<const __m128i *>(&columns.shell[std::size_t(j)]))));
  return (unsigned(_mm_movemask_ps(near)) | bondedBits(row, j)) &
         liveBits(j, n);
}

// The set bits of a four-bit mask (without relying on a popcount
// instruction, which x86-64 need not have).
inline int bitCount(unsigned bits) {
  constexpr std::array<std::uint8_t, 16> counts{0, 1, 1, 2, 1, 2, 2, 3,
                                                1, 2, 2, 3, 2, 3, 3, 4};
  return counts[bits & 0xfu];
}

// Bits 0 to 15: which of the entries j ... j + 15 of a bond row are set and
// at most n.
inline unsigned bondedBlock(const unsigned char *row, int j, int n) {
  const __m128i block =
      _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + j));
  const unsigned set =
      ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128()))) &
      0xffffu;
  const int live = n + 1 - j;
  return live >= 16 ? set : set & ((1u << live) - 1);
}

} // namespace physik::pairscreen
