#include "simulation/shell_pair_list.h"

#include "simulation/energy_lanes.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace physik {

namespace {

// A particle's kind and mark as two bytes of the 32-bit word that holds
// them: one load, one mask (the other two bytes, the duplicate flag and the
// padding after the mark, are masked away).
std::uint32_t flagsOf(const Particle &p) {
  static_assert(sizeof(ParticleKind) == 1 && sizeof(bool) == 1 &&
                offsetof(Particle, marked) == offsetof(Particle, kind) + 2 &&
                offsetof(Particle, kind) + 4 <= sizeof(Particle));
  std::uint32_t word;
  std::memcpy(&word, &p.kind, sizeof word);
  const std::uint32_t kindAndMark = 0x00ff00ffu;
  return word & kindAndMark;
}

} // namespace

// A move is tested component by component: |dx|, |dy|, |dz| < allowedMove /
// sqrt(3) bounds the length below allowedMove, with no sum across lanes. The
// fourth lane (the first of the velocity) is cleared with the signs.
bool ShellPairList::current(const SimulationState &state,
                            std::uint64_t bondListing) const {
  const int n = state.particleCount;
  if (!built_ || n != particleCount_ || state.attractionMode != mode_ ||
      bondListing != bondListing_)
    return false;
  const __m128 magnitudeOfXyz =
      _mm_castsi128_ps(_mm_set_epi32(0, 0x7fffffff, 0x7fffffff, 0x7fffffff));
  const __m128 limit = _mm_set1_ps(allowedComponentMove);
  __m128 within = _mm_castsi128_ps(_mm_set1_epi32(-1));
  std::uint32_t differ = 0;
  for (int i = 1; i <= n; ++i) {
    const Particle &p = state.particles[i];
    const __m128 moved = _mm_and_ps(
        magnitudeOfXyz, _mm_sub_ps(lanes::positionAndNext(p),
                                   _mm_load_ps(positions_[i].data())));
    within = _mm_and_ps(within, _mm_cmplt_ps(moved, limit));
    differ |= flags_[i] ^ flagsOf(p);
  }
  return differ == 0 && _mm_movemask_ps(within) == 15;
}

bool ShellPairList::shouldBuild() {
  if (restingCalls_ > 0) {
    --restingCalls_;
    return false;
  }
  if (built_ && (uses_ == 0 || !usable_)) {
    // Wasted: this call is the first of the rest.
    built_ = false;
    usable_ = false;
    restingCalls_ = restAfterWaste - 1;
    return false;
  }
  return true;
}

bool ShellPairList::startBuild(const SimulationState &state,
                               std::uint64_t bondListing) {
  const int n = state.particleCount;
  built_ = true;
  uses_ = 0;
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
    for (int k = s.count; k < s.count + listedPairPadding; ++k)
      s.first[k] = s.second[k] = particleByteOffset(1);
}

} // namespace physik
