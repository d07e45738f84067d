// The step's force laws, each with the potential it integrates next to it:
// one definition of each, used by the step and by the energies, so that a
// change of a law cannot leave its potential behind. Each law is a small
// function of its own constants, gathered in one plain struct per law.
//
// Forces act along the pair; positive pushes the two particles apart. Each
// potential U(r) is chosen so that F = -dU/dr wherever the law is smooth,
// and is 0 at and beyond the law's outer cut-off (the spring, which has
// none, is 0 at its rest length). One step is one unit of simulated time;
// the constants already contain it.
//
// The forces are evaluated in double from float distances and rounded where
// the step stores them; the potentials are evaluated in double.
#pragma once

#include <algorithm>

namespace physik {

// The smaller of a and b; the second when they are equal.
inline float minOf(float a, float b) { return a < b ? a : b; }

// A bonded pair: stiffer when compressed than when stretched, and damped by
// the rate at which the pair separates.
struct SpringLaw {
  double restLength = 45;
  double stretchFactor = -1;
  double compressionFactor = -5;
  double damping = 0.3;
  double overall = 0.2;
  friend bool operator==(const SpringLaw &, const SpringLaw &) = default;
};

// pi and pj are the speeds of the two particles along the offset from the
// first to the second; pj - pi stays inside the expression.
inline float springForce(const SpringLaw &law, float r, float pi, float pj) {
  const double stretch = double(r) - law.restLength;
  const double e = r > law.restLength ? law.stretchFactor * stretch
                                      : law.compressionFactor * stretch;
  return static_cast<float>((e - (double(pj) - pi) * law.damping) *
                            law.overall);
}

// The damping left out: U = -0.5 overall factor (r - rest)^2, with the
// factor of the side r is on.
inline double springPotential(const SpringLaw &law, double r) {
  const double stretch = r - law.restLength;
  const double factor = stretch > 0 ? law.stretchFactor : law.compressionFactor;
  return -0.5 * law.overall * factor * (stretch * stretch);
}

// Two unbonded shell particles that attract (as the attraction mode says):
// F = curvature (r - wellCentre)^2 - depth for innerCut <= r < range, none
// outside, at most cap.
struct AttractionLaw {
  float range = 50;
  float wellCentre = static_cast<float>(60 * 0.5);
  float curvature = static_cast<float>(0.5 / (1600 * 0.25));
  double depth = 0.5;
  float innerCut = 10;
  float cap = 5;
  friend bool operator==(const AttractionLaw &,
                         const AttractionLaw &) = default;
};

inline float attractionForce(const AttractionLaw &law, float r) {
  float f = 0;
  if (r < law.range) {
    const double offset = double(r) - law.wellCentre;
    f = static_cast<float>(offset * law.curvature * offset - law.depth);
    if (r < law.innerCut)
      f = 0;
    f = minOf(f, law.cap);
  }
  return f;
}

// The integral from r to the range, with r clamped to [innerCut, range]: 0
// at and beyond the range, flat below the inner cut (no force there). The
// cap is left out: it must not bind (attractionCapNeverBinds).
inline double attractionPotential(const AttractionLaw &law, double r) {
  const auto cube = [](double v) { return v * v * v; };
  const double at = std::clamp(r, double(law.innerCut), double(law.range));
  const double centre = law.wellCentre;
  return double(law.curvature) / 3 *
             (cube(law.range - centre) - cube(at - centre)) -
         law.depth * (law.range - at);
}

// The force is largest at the ends of the range, where it stays below the
// cap, so that the potential is its integral.
constexpr bool attractionCapNeverBinds(const AttractionLaw &law) {
  const auto at = [&](double r) {
    const double offset = r - law.wellCentre;
    return offset * law.curvature * offset - law.depth;
  };
  return at(law.innerCut) < law.cap && at(law.range) < law.cap;
}

// Two unbonded shell particles, whatever the mode: F = slope (onset - r) /
// (onset - plateau) for plateau <= r < onset, slope below the plateau, none
// from the onset.
struct RepulsionLaw {
  float onset = 10;
  double slope = 0.75;
  float plateau = 9;
  friend bool operator==(const RepulsionLaw &, const RepulsionLaw &) = default;
};

// Whether the repulsion acts at r; where it does, it replaces the
// attraction's force (see shellPairForce).
inline bool repels(const RepulsionLaw &law, float r) { return r < law.onset; }

inline float repulsionForce(const RepulsionLaw &law, float r) {
  if (r < law.plateau)
    return float(law.slope);
  // With the standard width of 1 the division is exact and changes no bit.
  const double width = double(law.onset) - law.plateau;
  return static_cast<float>(law.slope *
                            (1 - (double(r) - law.plateau) / width));
}

// The slope's part runs from 0 at the onset to 1 at the plateau; the
// plateau's part grows linearly below it.
inline double repulsionPotential(const RepulsionLaw &law, double r) {
  const double intoSlope =
      std::clamp(double(law.onset) - r, 0.0, double(law.onset) - law.plateau);
  const double intoPlateau = std::max(double(law.plateau) - r, 0.0);
  const double width = double(law.onset) - law.plateau;
  return 0.5 * law.slope * (intoSlope * intoSlope) / width +
         law.slope * intoPlateau;
}

// Every law of the step and its velocity update: the run's physical
// parameters (parameters.h names them, with units and ranges).
struct ForceLaws {
  SpringLaw spring;
  AttractionLaw attraction;
  RepulsionLaw repulsion;
  // Shell particles keep this part of their velocity from step to step.
  double shellDamping = 0.85;
  // Of every particle, of either kind.
  double mass = 2.5;
  // The "Tilt" kick gives each force component a uniform value in
  // [-strength, strength).
  double kickStrength = 1;
  // x and y wrap around by this period; z does not wrap.
  float wrapPeriod = 500;
  // The force per unit of distance of the spring a user pulls a particle
  // by (simulation/pull.h): a drag of one shell radius moves the pulled
  // particle well out of the shell's surface while its springs stay within
  // a fraction of their rest length.
  double pullStiffness = 0.05;
  friend bool operator==(const ForceLaws &, const ForceLaws &) = default;
};

// A force F changes a velocity by this times F per step: 1 / mass, rounded.
constexpr float forceToVelocity(const ForceLaws &laws) {
  return static_cast<float>(1 / laws.mass);
}

// The force on an unbonded shell pair: the repulsion where it acts, else
// the attraction if the pair attracts. Its potential is the sum of both
// potentials, which is the same wherever the attraction is flat below its
// inner cut, at and above the repulsion's onset (repulsionHidesAttraction).
inline float shellPairForce(const ForceLaws &laws, float r, bool attracting) {
  float f = attracting ? attractionForce(laws.attraction, r) : 0.0f;
  if (repels(laws.repulsion, r))
    f = repulsionForce(laws.repulsion, r);
  return f;
}

constexpr bool repulsionHidesAttraction(const ForceLaws &laws) {
  return laws.repulsion.onset <= laws.attraction.innerCut;
}

// The squared distance from which an unbonded shell pair has neither force
// nor potential. The rounded root of a float square at or above a
// representable limit's square is never below the limit, so a pair loop can
// leave out the far pairs, which are most, before it takes the root.
constexpr float shellPairReachSquared(const ForceLaws &laws, bool attracting) {
  const float reach =
      attracting ? std::max(laws.attraction.range, laws.repulsion.onset)
                 : laws.repulsion.onset;
  return reach * reach;
}

// The laws the program runs with.
inline constexpr ForceLaws standardLaws{};
static_assert(attractionCapNeverBinds(standardLaws.attraction));
static_assert(repulsionHidesAttraction(standardLaws));
static_assert(forceToVelocity(standardLaws) == 0.4f);

} // namespace physik
