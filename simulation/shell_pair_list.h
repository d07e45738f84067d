// The unbonded shell pairs within reach of each other plus a skin, kept from
// call to call of the energies (a Verlet list), so that the pair sums need
// not sort the shell into a grid of cells on every step: between builds they
// cost a check of the particles and the few listed pairs.
//
// A list has up to two sweeps (the pairs that repel, and in mode 1 the marked
// pairs that attract), each holding the pairs i < j of its kind whose
// distance, as the quick test of the grid saw it at the build, was below the
// sweep's reach plus `skin`.
//
// Why a current list holds every pair that adds a potential. A pair that is
// not listed was at least reach + skin - e apart at the build, where e is
// the rounding of the quick test. The step's wrapped magnitude of an offset
// component, min(|d|, ||d| - 500|), changes by no more than d does, so the
// distance changes by no more than the two particles' moves, each less than
// allowedMove: the pair is now more than reach + skin - 2 allowedMove - e =
// reach + roundingRoom - e apart, and the step sees it at a distance rounded
// by at most another e. With every coordinate within coordinateBound at the
// build (and so within it plus allowedMove since), an offset component is
// below 2^15, and each of its two roundings (the difference and the wrap) is
// at most 2^-24 2^15 = 2^-9; so e < sqrt(3) 2^-8 (about 0.007) plus the
// relative roundings of squares and roots, far below roundingRoom. The pair
// is beyond the reach, so beyond its cut-off: it adds 0, as the grid path's
// pairs beyond the cut-off do. The move test compares the stored positions
// as they are (not wrapped), as !(|d| < limit) for each component: a jump
// across the wrap, a NaN or an infinity is a move beyond it.
//
// What else the list depends on, compared before use: the particle count,
// each particle's kind and mark, the attraction mode, and the bonds (through
// the bond list's listing). Any change lists the pairs anew. A list that does
// not fit its capacity, or a build with a coordinate beyond the bound (or
// not a number), is not usable: the energies take the grid path until the
// list is built again.
//
// Where the state changes so fast that a list goes stale on the call after
// its build (a table collapsing under the attraction), or the pairs do not
// fit, building it is wasted work: the list then rests for restAfterWaste
// calls, in which the grid serves, before it is built again. Both give the
// same bits, so this only decides the cost.
//
// The owner keeps one per state it follows (about 550 kB: make it once).
#pragma once

#include "simulation/state.h"

#include <array>
#include <cstdint>

namespace physik {

class ShellPairList {
public:
  static constexpr int sweeps = 2;
  static constexpr int capacity = 32768;
  static constexpr float skin = 5;
  static constexpr float roundingRoom = 0.1f;
  static constexpr float allowedMove = (skin - roundingRoom) / 2;
  // Below allowedMove / sqrt(3) in each component: below allowedMove long.
  static constexpr float allowedComponentMove = allowedMove * 0.577f;
  static constexpr float coordinateBound = 16384;
  static constexpr int restAfterWaste = 16;

  // Whether the list was built for this state (count, kinds, marks, mode,
  // bonds of the given listing) and no live particle has moved
  // allowedComponentMove or more along x, y or z since (so less than
  // allowedMove).
  bool current(const SimulationState &state, std::uint64_t bondListing) const;
  // A current list served a call.
  void noteUse() { ++uses_; }
  // Whether a list that is not current should be built now: not while it
  // rests after a wasted build (counting down the calls).
  bool shouldBuild();

  // Starts a build for the state: records what the list depends on and
  // empties it. False when the list is not usable (a coordinate beyond the
  // bound).
  bool startBuild(const SimulationState &state, std::uint64_t bondListing);
  // Appends the pair i < j to a sweep; beyond the capacity the list is not
  // usable.
  void append(int sweep, int i, int j) {
    Sweep &s = sweeps_[sweep];
    if (s.count == capacity) {
      usable_ = false;
      return;
    }
    s.first[s.count] = particleByteOffset(i);
    s.second[s.count] = particleByteOffset(j);
    ++s.count;
  }
  // Pads each sweep with listedPairPadding pairs (1, 1) after its count.
  void finishBuild();

  bool usable() const { return usable_; }
  int count(int sweep) const { return sweeps_[sweep].count; }
  // The pairs as where their particles lie in the state's table, in bytes.
  const std::int32_t *firstAt(int sweep) const {
    return sweeps_[sweep].first.data();
  }
  const std::int32_t *secondAt(int sweep) const {
    return sweeps_[sweep].second.data();
  }

private:
  struct Sweep {
    int count = 0;
    std::array<std::int32_t, capacity + listedPairPadding> first{};
    std::array<std::int32_t, capacity + listedPairPadding> second{};
  };

  bool built_ = false;
  bool usable_ = false;
  // Calls served since the build, and calls left to rest.
  int uses_ = 0;
  int restingCalls_ = 0;
  int particleCount_ = 0;
  AttractionMode mode_ = AttractionMode::none;
  std::uint64_t bondListing_ = 0;
  std::array<Sweep, sweeps> sweeps_{};
  // Each particle's kind and mark, and its position (x, y, z, 0) at the
  // build, as one SSE2 load.
  std::array<std::uint32_t, maxParticles + 1> flags_{};
  alignas(16) std::array<std::array<float, 4>, maxParticles + 1> positions_{};
};

} // namespace physik
