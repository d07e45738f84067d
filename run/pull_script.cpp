/*
 * Checks the scripted pulls and pins, then carries the pulls out step by step. Around step k the
 * run calls takeHoldForStep, moveAnchorForStep, the step itself and afterScriptedStep, in that
 * order. These take at most one pull to be active at a time, which pullScriptProblem ensures by
 * refusing overlapping spans. Steps are counted from 1 within the run, not by the state's step
 * count.
 */
#include "run/pull_script.h"

#include "run/run.h"

#include <algorithm>
#include <vector>

namespace run {

namespace {

std::string stepsText(const ScriptedPull &pull) {
  return "steps " + std::to_string(pull.from) + " to " +
         std::to_string(pull.to);
}

} // namespace

std::string pullScriptProblem(std::span<const ScriptedPull> pulls,
                              std::int64_t steps) {
  for (const ScriptedPull &pull : pulls) {
    if (pull.from < 1 || pull.to < pull.from)
      return "--pull of particle " + std::to_string(pull.particle) + ": " +
             stepsText(pull) + " is no span of steps (FROM from 1 to TO)";
    if (pull.from > steps)
      return "--pull of particle " + std::to_string(pull.particle) +
             " begins at step " + std::to_string(pull.from) +
             ", after the last step " + std::to_string(steps);
  }
  // A copy sorted by first step: if any two spans overlap, some pair of neighbours does too.
  std::vector<ScriptedPull> inOrder(pulls.begin(), pulls.end());
  std::sort(inOrder.begin(), inOrder.end(),
            [](const ScriptedPull &a, const ScriptedPull &b) {
              return a.from < b.from;
            });
  // Both ends belong to a span, so 1 to 5 and 5 to 9 overlap, while 1 to 5 and 6 to 9 do not.
  for (std::size_t k = 1; k < inOrder.size(); ++k)
    if (inOrder[k].from <= inOrder[k - 1].to)
      return "--pull: the pulls of " + stepsText(inOrder[k - 1]) + " and " +
             stepsText(inOrder[k]) + " overlap; one pull at a time";
  return {};
}

std::string heldParticlesProblem(std::span<const std::int32_t> pins,
                                 std::span<const ScriptedPull> pulls,
                                 std::int32_t particleCount) {
  const auto missing = [&](const char *option, std::int32_t particle) {
    return std::string(option) + ": there is no particle " +
           std::to_string(particle) + "; the run has " +
           std::to_string(particleCount);
  };
  // Particles are numbered from 1 up to and including the count; takeHoldForStep later indexes
  // with these numbers unchecked.
  for (const std::int32_t pin : pins)
    if (pin < 1 || pin > particleCount)
      return missing("--pin", pin);
  for (const ScriptedPull &pull : pulls)
    if (pull.particle < 1 || pull.particle > particleCount)
      return missing("--pull", pull.particle);
  return {};
}

Vektor::Vector3 scriptedAnchor(const ScriptedPull &pull,
                               const Vektor::Vector3 &start, std::int64_t k) {
  // The + 1 moves the anchor on the first step already and brings it to the target on the last:
  // for steps 11 to 20, t is 0.1 at step 11 and 1 at step 20.
  const double t = double(k - pull.from + 1) / double(pull.to - pull.from + 1);
  const auto along = [t](float from, float to) {
    return static_cast<float>(from + (double(to) - from) * t);
  };
  return {along(start.x, pull.target.x), along(start.y, pull.target.y),
          along(start.z, pull.target.z)};
}

bool takeHoldForStep(Run &run, std::span<const ScriptedPull> pulls,
                     std::int64_t k) {
  for (const ScriptedPull &pull : pulls)
    if (pull.from == k)
      return run.beginPull(pull.particle,
                           run.state().particles[pull.particle].position);
  return false;
}

void moveAnchorForStep(Run &run, std::span<const ScriptedPull> pulls,
                       std::int64_t k) {
  // Each position is worked out from the pull's start, not from the previous anchor, so rounding
  // does not add up over the steps.
  for (const ScriptedPull &pull : pulls)
    if (k >= pull.from && k <= pull.to)
      run.movePull(scriptedAnchor(pull, run.state().pull.start, k));
}

void afterScriptedStep(Run &run, std::span<const ScriptedPull> pulls,
                       std::int64_t k) {
  // Ending the pull after its last step frees the next step for another pull to begin.
  for (const ScriptedPull &pull : pulls)
    if (pull.to == k)
      run.endPull();
}

} // namespace run
