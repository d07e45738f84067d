// The state the whole simulation shares: particles, springs, triangles,
// forces, run flags, counters and the flat view's data. One object of it is
// created by its owner (the window, or a test) and passed on; nothing of it
// is global. Tables are 1-based: index 0 is unused and means "none".
#pragma once

#include "simulation/host.h"
#include "simulation/picture.h"
#include "simulation/random_source.h"
#include "vector/vector3.h"

#include <array>
#include <cstdint>

namespace physik {

inline constexpr int maxParticles = 1000;
inline constexpr int maxTriangles = 30000;
inline constexpr int histogramSize = 10000;

inline constexpr std::int16_t shellKind = 1;
inline constexpr std::int16_t faceCentreKind = 2;

// Flags hold -1 for true and 0 for false.
inline constexpr std::int16_t flagTrue = -1;
inline constexpr std::int16_t flagFalse = 0;

struct Particle {
  Vektor::Vector3 position;
  // Offset of the particle's drawn point in the flat view from the view's
  // centre; the flat view fills it while it draws.
  float flatX = 0;
  float flatY = 0;
  Vektor::Vector3 velocity;
  std::int16_t kind = 0;
  std::int16_t duplicate = flagFalse;
  std::int16_t marked = flagFalse;
};

// Three pairwise bonded particles; as built, a < b < c.
struct TriangleRef {
  std::int16_t a = 0;
  std::int16_t b = 0;
  std::int16_t c = 0;
};

class NoViews final : public Views {
public:
  int oglCheckboxValue() const override { return 0; }
  void drawScene() override {}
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
  // bonds[i][j] == 1: i and j are joined by a spring. Symmetric for i != j
  // within the live square.
  std::array<std::array<std::int16_t, maxParticles + 1>, maxParticles + 1>
      bonds{};
  std::array<TriangleRef, maxTriangles + 1> triangles{};
  std::int32_t triangleCount = 0;
  std::array<Vektor::Vector3, maxParticles + 1> forces{};

  std::int16_t paused = flagFalse;
  std::int16_t shakeRequested = flagFalse;
  std::int16_t attractionMode = 0;
  // Wide enough that it never wraps.
  std::int64_t stepCount = 0;
  std::array<std::int16_t, histogramSize> histogram{};
  std::int32_t histogramBins = 0;

  // Flat view: the projection frame, the view's centre in pixels and the
  // picture the flat view draws into.
  Vektor::CoordFrame flatFrame{};
  std::int32_t flatCentreX = 0;
  std::int32_t flatCentreY = 0;
  Picture *flatPicture = nullptr;

  // The world frame (set by initUnitFrame at start-up).
  Vektor::CoordFrame unitFrame{};

  // Surroundings; by default nothing is drawn and no message is shown.
  Views *views = &noViews;
  Messages *messages = &noMessages;
  UniformSource *random = &ownRandom;

  // The state's own generator, which `random` points at unless a test put
  // another source there; a run is kept or restored exactly through it.
  MersenneUniform &ownRandomSource() { return ownRandom; }
  const MersenneUniform &ownRandomSource() const { return ownRandom; }

private:
  NoViews noViews;
  NoMessages noMessages;
  MersenneUniform ownRandom;
};

} // namespace physik
