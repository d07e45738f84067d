#include "simulation/time_step.h"

#include "simulation/force_laws.h"
#include "simulation/pair_offset.h"
#include "simulation/pull.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace physik {

namespace {

using Vektor::Vector3;

// The run's laws as one step reads them, with what follows from them.
struct StepLaws {
  explicit StepLaws(const ForceLaws &from)
      : laws(from), wrap(wrapOf(from.wrapPeriod)),
        farSquareAttracting(shellPairReachSquared(from, true)),
        farSquareRepelling(shellPairReachSquared(from, false)),
        forceToVelocity(physik::forceToVelocity(from)) {}
  ForceLaws laws;
  Wrap wrap;
  float farSquareAttracting;
  float farSquareRepelling;
  float forceToVelocity;
};

float toFloat(double v) { return static_cast<float>(v); }

// Speed of v along d, with 1/r given: summed y, x, z and rounded once.
inline float projectedSpeed(const Vector3 &v, const Vector3 &d, float s) {
  return toFloat((double(v.y) * d.y + double(v.x) * d.x + double(v.z) * d.z) *
                 s);
}

inline bool isNegativeZero(float v) {
  return std::bit_cast<std::uint32_t>(v) == 0x80000000u;
}

// Returns whether it stored a negative zero (see applyZeroForce).
inline bool applyPairForce(Vector3 &fi, Vector3 &fj, const Vector3 &d, float r,
                           float f) {
  const double dx = double(d.x) / r;
  fi.x = toFloat(fi.x - dx * f);
  fj.x = toFloat(fj.x + dx * f);
  const double dy = double(d.y) / r;
  fi.y = toFloat(fi.y - dy * f);
  fj.y = toFloat(fj.y + dy * f);
  const double dz = double(d.z) / r;
  fi.z = toFloat(fi.z - dz * f);
  fj.z = toFloat(fj.z + dz * f);
  return isNegativeZero(fi.x) | isNegativeZero(fj.x) | isNegativeZero(fi.y) |
         isNegativeZero(fj.y) | isNegativeZero(fi.z) | isNegativeZero(fj.z);
}

// A zero force along d adds (d.c / r) × 0, a zero with d.c's sign. That
// changes a component only when it is a negative zero, which it turns into
// a positive one; doing just that keeps the bits of the full update without
// the divisions. Forces start as +0 or as a kick 2u - 1, never -0, and only
// applyPairForce can store the first -0, so until it has, the whole update
// is a no-op and is left out.
inline float minusSignedZero(float f, float c) {
  return f - std::copysign(0.0f, c);
}
inline float plusSignedZero(float f, float c) {
  return f + std::copysign(0.0f, c);
}
inline void applyZeroForce(Vector3 &fi, Vector3 &fj, const Vector3 &d) {
  fi.x = minusSignedZero(fi.x, d.x);
  fj.x = plusSignedZero(fj.x, d.x);
  fi.y = minusSignedZero(fi.y, d.y);
  fj.y = plusSignedZero(fj.y, d.y);
  fi.z = minusSignedZero(fi.z, d.z);
  fj.z = plusSignedZero(fj.z, d.z);
}

void resetForces(SimulationState &state) {
  const int n = state.particleCount;
  for (int i = 1; i <= n; ++i) {
    Vector3 &f = state.forces[i];
    f = Vektor::nullVector;
    if (state.shakeRequested) {
      // A strength of 1 multiplies exactly; any valid strength is positive,
      // so that a kick is never a negative zero.
      const double strength = state.laws.kickStrength;
      f.x = toFloat(strength * (2.0 * state.random->nextUniform() - 1));
      f.y = toFloat(strength * (2.0 * state.random->nextUniform() - 1));
      f.z = toFloat(strength * (2.0 * state.random->nextUniform() - 1));
    }
  }
  state.shakeRequested = false;
}

// Particle i of the pair loop and what its pairs read of it.
struct Row {
  const StepLaws &laws;
  int i;
  const Particle &a;
  const std::array<bool, maxParticles + 1> &bonds;
  bool shell;
  bool marked;
  Vector3 &force;
};

// The pair (i, j): its force, when it has one. Once a negative zero has been
// stored, a far shell pair's zero force is applied too (applyZeroForce).
// Returns whether it stored a negative zero.
[[gnu::always_inline]] inline bool visitPair(SimulationState &state,
                                             const Row &row, int j,
                                             AttractionMode mode,
                                             bool negativeZeroStored) {
  const Particle &b = state.particles[j];
  const bool bonded = row.bonds[j];
  if (!bonded && !(row.shell && b.kind == shellKind))
    return false;
  const StepLaws &laws = row.laws;
  const Vector3 d = wrappedOffset(row.a.position, b.position, laws.wrap);
  const float squared = offsetSquaredLength(d);
  bool attracting = false;
  if (!bonded) {
    attracting = attracts(mode, row.marked, b.marked);
    if (squared >=
        (attracting ? laws.farSquareAttracting : laws.farSquareRepelling)) {
      if (negativeZeroStored)
        applyZeroForce(row.force, state.forces[j], d);
      return false;
    }
  }
  const float r = pairDistance(squared);
  // Coincident particles have no direction between them: no force.
  if (r == 0)
    return false;
  float f;
  if (bonded) {
    const float s = toFloat(1.0 / r);
    const float pi = projectedSpeed(row.a.velocity, d, s);
    const float pj = projectedSpeed(b.velocity, d, s);
    f = springForce(laws.laws.spring, r, pi, pj);
  } else {
    f = shellPairForce(laws.laws, r, attracting);
  }
  return applyPairForce(row.force, state.forces[j], d, r, f);
}

// Every pair i < j in order of i, then j: each particle's force sums its
// pairs' forces in that order, which fixes its bits.
void accumulatePairForces(SimulationState &state, const StepLaws &laws) {
  const int n = state.particleCount;
  const AttractionMode mode = state.attractionMode;
  bool negativeZeroStored = false;
  for (int i = 1; i <= n; ++i) {
    const Particle &a = state.particles[i];
    const Row row{
        laws,           i, a, state.bonds[i], a.kind == shellKind, a.marked,
        state.forces[i]};
    for (int j = i + 1; j <= n; ++j)
      negativeZeroStored |= visitPair(state, row, j, mode, negativeZeroStored);
  }
}

// The pulling spring's force joins the pairs' forces on its particle.
void addPullForce(SimulationState &state) {
  if (!pulling(state))
    return;
  const Vector3 pull = pullForce(state);
  Vector3 &f = state.forces[state.pull.particle];
  f.x = toFloat(double(f.x) + pull.x);
  f.y = toFloat(double(f.y) + pull.y);
  f.z = toFloat(double(f.z) + pull.z);
}

// Damping and the force's push: the new velocity and position of one
// particle, as both passes of integrate form them. A pinned particle stays
// where it is, at rest, whatever the force on it.
inline void advance(const StepLaws &laws, const Particle &p,
                    const Vector3 &force, Vector3 &velocity,
                    Vector3 &position) {
  if (p.pinned) {
    velocity = Vektor::nullVector;
    position = p.position;
    return;
  }
  velocity = p.velocity;
  if (p.kind == shellKind) {
    velocity.x = toFloat(velocity.x * laws.laws.shellDamping);
    velocity.y = toFloat(velocity.y * laws.laws.shellDamping);
    velocity.z = toFloat(velocity.z * laws.laws.shellDamping);
  }
  velocity = Vektor::addVectors(
      velocity, Vektor::scaleVector(force, laws.forceToVelocity));
  position = Vektor::addVectors(p.position, velocity);
}

inline bool isFinite(const Vector3 &v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Moves every particle, unless one of them would get a velocity or a
// position that is not a finite number, or a pinned particle a force that
// is not (a force beyond the float's range moves any other particle beyond
// it): then nothing moves and the result is false, so that every value of
// the state stays finite. The first pass only looks, so that a failed step
// leaves the particles as the last good step left them.
bool integrate(SimulationState &state, const StepLaws &laws) {
  const int n = state.particleCount;
  bool finite = true;
  for (int i = 1; i <= n; ++i) {
    Vector3 velocity, position;
    advance(laws, state.particles[i], state.forces[i], velocity, position);
    finite &= isFinite(velocity) & isFinite(position) &
              (!state.particles[i].pinned || isFinite(state.forces[i]));
  }
  if (!finite)
    return false;
  for (int i = 1; i <= n; ++i) {
    Particle &p = state.particles[i];
    advance(laws, p, state.forces[i], p.velocity, p.position);
  }
  return true;
}

// The step that met a value beyond the float range (or an undefined one) is
// not taken: it is not counted, its forces are dropped and the run is
// paused. The kick it consumed stays consumed.
void stopOnNonFinite(SimulationState &state) {
  --state.stepCount;
  for (int i = 1; i <= state.particleCount; ++i)
    state.forces[i] = Vektor::nullVector;
  state.paused = true;
}

} // namespace

Vector3 wrappedDelta(const SimulationState &state, const Particle &a,
                     const Particle &b) {
  return wrappedOffset(a.position, b.position, wrapOf(state.laws.wrapPeriod));
}

void requestShake(SimulationState &state) { state.shakeRequested = true; }

StepOutcome stepSimulation(SimulationState &state) {
  if (state.paused)
    return StepOutcome::paused;
  ++state.stepCount;
  const StepLaws laws(state.laws);
  resetForces(state);
  accumulatePairForces(state, laws);
  addPullForce(state);
  for (int k = 0; k <= state.histogramBins; ++k)
    state.histogram[k] = 0;
  if (!integrate(state, laws)) {
    stopOnNonFinite(state);
    return StepOutcome::stoppedNonFinite;
  }
  return StepOutcome::stepped;
}

} // namespace physik
