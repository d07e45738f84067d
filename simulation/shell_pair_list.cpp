#include "simulation/shell_pair_list.h"

#include "simulation/energy_lanes.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

namespace physik {

namespace {

std::uint8_t flagsOf(const Particle &p) {
  return std::uint8_t(std::uint8_t(p.kind) | (p.marked ? 0x80 : 0));
}

} // namespace

bool ShellPairList::current(const SimulationState &state,
                            std::uint64_t bondListing) const {
  const int n = state.particleCount;
  if (!built_ || n != particleCount_ || state.attractionMode != mode_ ||
      bondListing != bondListing_)
    return false;
  unsigned differ = 0;
  for (int i = 1; i <= n; ++i)
    differ |= unsigned(flags_[i] ^ flagsOf(state.particles[i]));
  if (differ != 0)
    return false;
  // Four particles at a time; lanes past the count repeat the last one.
  const __m128 limit = _mm_set1_ps(allowedMove * allowedMove);
  __m128 within = _mm_castsi128_ps(_mm_set1_epi32(-1));
  for (int i = 1; i <= n; i += 4) {
    __m128 d[4];
    for (int lane = 0; lane < 4; ++lane) {
      const int k = std::min(i + lane, n);
      d[lane] = _mm_sub_ps(lanes::positionAndNext(state.particles[k]),
                           _mm_load_ps(positions_[k].data()));
    }
    _MM_TRANSPOSE4_PS(d[0], d[1], d[2], d[3]);
    const __m128 squared =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(d[0], d[0]), _mm_mul_ps(d[1], d[1])),
                   _mm_mul_ps(d[2], d[2]));
    within = _mm_and_ps(within, _mm_cmplt_ps(squared, limit));
  }
  return _mm_movemask_ps(within) == 15;
}

bool ShellPairList::startBuild(const SimulationState &state,
                               std::uint64_t bondListing) {
  const int n = state.particleCount;
  built_ = true;
  particleCount_ = n;
  mode_ = state.attractionMode;
  bondListing_ = bondListing;
  bool inBounds = true;
  for (int i = 1; i <= n; ++i) {
    const Particle &p = state.particles[i];
    flags_[i] = flagsOf(p);
    positions_[i] = {p.position.x, p.position.y, p.position.z, 0};
    inBounds = inBounds && std::fabs(p.position.x) <= coordinateBound &&
               std::fabs(p.position.y) <= coordinateBound &&
               std::fabs(p.position.z) <= coordinateBound;
  }
  for (Sweep &s : sweeps_)
    s.count = 0;
  usable_ = inBounds;
  return usable_;
}

void ShellPairList::finishBuild() {
  for (Sweep &s : sweeps_)
    for (int k = s.count; k < s.count + 3; ++k)
      s.first[k] = s.second[k] = particleByteOffset(1);
}

} // namespace physik
