// The state the whole simulation shares: particles, springs, triangles,
// forces, run flags and counters. One object of it is created by its owner
// (the window, or a test) and passed on; nothing of it is global. Tables are
// 1-based: index 0 is unused and means "none".
#pragma once

#include "simulation/force_laws.h"
#include "simulation/host.h"
#include "simulation/pull.h"
#include "simulation/random_source.h"
#include "vector/vector3.h"

#include <array>
#include <cstdint>

namespace physik {

inline constexpr int maxParticles = 1000;
inline constexpr int maxTriangles = 30000;
inline constexpr int histogramSize = 10000;

enum class ParticleKind : std::uint8_t {
  none = 0,
  // A vertex of the shell: takes part in attraction and repulsion, damped.
  shell = 1,
  // The centre of a face of the shell: springs only.
  faceCentre = 2,
};
inline constexpr ParticleKind shellKind = ParticleKind::shell;
inline constexpr ParticleKind faceCentreKind = ParticleKind::faceCentre;

// Which unbonded shell pairs attract each other.
enum class AttractionMode : std::uint8_t {
  none = 0,
  // Only two marked shell particles.
  markedPairs = 1,
  // Every pair of shell particles.
  allPairs = 2,
};

// A size (h, k) of the icosahedral shells (simulation/shell_generator.h);
// (0, 0) names none.
struct ShellSize {
  int h = 0;
  int k = 0;
  friend bool operator==(const ShellSize &, const ShellSize &) = default;
};

struct Particle {
  Vektor::Vector3 position;
  Vektor::Vector3 velocity;
  ParticleKind kind = ParticleKind::none;
  // A second copy of a face centre; the builder removes it.
  bool duplicate = false;
  // Marked as a spring partner of a particle picked by a right press.
  bool marked = false;
  // Held in place: the step keeps its position and its velocity at 0, and
  // still forms the forces on it.
  bool pinned = false;
};

// Whether two unbonded shell particles with these marks attract each other.
inline bool attracts(AttractionMode mode, bool aMarked, bool bMarked) {
  return mode == AttractionMode::allPairs ||
         (mode == AttractionMode::markedPairs && aMarked && bMarked);
}

// Three pairwise bonded particles; as built, a < b < c.
struct TriangleRef {
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::int32_t c = 0;
};

class NoMessages final : public Messages {
public:
  void showMessage(std::string_view) override {}
};

struct SimulationState {
  SimulationState() = default;
  // The host pointers may point into the object itself: never copy it.
  SimulationState(const SimulationState &) = delete;
  SimulationState &operator=(const SimulationState &) = delete;

  std::array<Particle, maxParticles + 1> particles{};
  std::int32_t particleCount = 0;
  // bonds[i][j]: i and j are joined by a spring. Symmetric for i != j
  // within the live square.
  std::array<std::array<bool, maxParticles + 1>, maxParticles + 1> bonds{};
  std::array<TriangleRef, maxTriangles + 1> triangles{};
  std::int32_t triangleCount = 0;
  std::array<Vektor::Vector3, maxParticles + 1> forces{};

  // The physical parameters the step and the energies read.
  ForceLaws laws = standardLaws;
  // The pulling spring the user holds a particle by, if any; part of the
  // step's input, like the pending kick.
  Pull pull{};

  bool paused = false;
  bool shakeRequested = false;
  AttractionMode attractionMode = AttractionMode::none;
  // Wide enough that it never wraps.
  std::int64_t stepCount = 0;
  std::array<std::int32_t, histogramSize> histogram{};
  std::int32_t histogramBins = 0;

  // The shell size the assembly was built as, for the views and the file;
  // (0, 0) for the start-up assembly's own builder or a file that does not
  // say. The time step never reads it.
  ShellSize shellSize{};

  // The world frame (set by initUnitFrame at start-up).
  Vektor::CoordFrame unitFrame{};

  // Surroundings; by default no message is shown.
  Messages *messages = &noMessages;
  UniformSource *random = &ownRandom;

  // The state's own generator, which `random` points at unless a test put
  // another source there; a run is kept or restored exactly through it.
  MersenneUniform &ownRandomSource() { return ownRandom; }
  const MersenneUniform &ownRandomSource() const { return ownRandom; }

  // Makes this state a copy of `from`, field by field, keeping its own
  // messages; the generator is copied into this state's own, unless `from`
  // draws from a source of a test's, which this state then shares. Whoever
  // holds this state's address (a script's view of its arrays) keeps it.
  void copyFrom(const SimulationState &from);

private:
  NoMessages noMessages;
  MersenneUniform ownRandom;
};

inline void SimulationState::copyFrom(const SimulationState &from) {
  particles = from.particles;
  particleCount = from.particleCount;
  bonds = from.bonds;
  triangles = from.triangles;
  triangleCount = from.triangleCount;
  forces = from.forces;
  laws = from.laws;
  pull = from.pull;
  paused = from.paused;
  shakeRequested = from.shakeRequested;
  attractionMode = from.attractionMode;
  stepCount = from.stepCount;
  histogram = from.histogram;
  histogramBins = from.histogramBins;
  shellSize = from.shellSize;
  unitFrame = from.unitFrame;
  ownRandom = from.ownRandom;
  random = from.random == &from.ownRandom ? &ownRandom : from.random;
}
// A field added to the state must be copied in copyFrom too.
static_assert(sizeof(SimulationState) == 1447344,
              "the state's fields changed: copy them all in copyFrom");

} // namespace physik
