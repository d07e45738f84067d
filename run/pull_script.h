// Pulls and pins given in advance, as the headless run takes them. A
// scripted pull is a steady drag: it takes hold of a particle just before
// step FROM of the run with its anchor on the particle, then moves the
// anchor before each step at a steady pace, to reach the target point at
// step TO, and lets go after that step; the Run sees the begin, the moves
// and the end a drag in the window makes from tick to tick. Steps of the
// run are counted from 1, as for the kicks.
#pragma once

#include "vector/vector3.h"

#include <cstdint>
#include <span>
#include <string>

namespace run {

class Run;

struct ScriptedPull {
  std::int32_t particle = 0;
  // Where the anchor is at step `to`.
  Vektor::Vector3 target;
  std::int64_t from = 1;
  std::int64_t to = 1;
};

// What is wrong with the pulls of a run of `steps` steps, as one line, or
// "": each begins at or before the last step and ends at or after it
// begins, and no two overlap (one pull at a time).
std::string pullScriptProblem(std::span<const ScriptedPull> pulls,
                              std::int64_t steps);

// What is wrong with pinning and pulling these particles in a run of
// `particleCount` particles, as one line, or "".
std::string heldParticlesProblem(std::span<const std::int32_t> pins,
                                 std::span<const ScriptedPull> pulls,
                                 std::int32_t particleCount);

// The anchor of a pull that began at `start` for step k of the run, from
// FROM to TO: start + (target - start) (k - FROM + 1) / (TO - FROM + 1),
// each component in double, rounded once.
Vektor::Vector3 scriptedAnchor(const ScriptedPull &pull,
                               const Vektor::Vector3 &start, std::int64_t k);

// Before step k of the run, first: takes hold of the particle of the pull
// that begins there, with the anchor on it. Returns whether one began.
bool takeHoldForStep(Run &run, std::span<const ScriptedPull> pulls,
                     std::int64_t k);
// Before step k, then: moves the anchor of the pull that holds.
void moveAnchorForStep(Run &run, std::span<const ScriptedPull> pulls,
                       std::int64_t k);
// After step k of the run: lets go of the pull that ends there.
void afterScriptedStep(Run &run, std::span<const ScriptedPull> pulls,
                       std::int64_t k);

} // namespace run
