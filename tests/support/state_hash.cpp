/*
 * Feeds the values of a simulation state one after another into a single running hash. Each byte
 * is mixed into the result of those before it, so the order and width of the calls are part of the
 * hash, and changing either gives other numbers for the same state.
 */
#include "tests/support/state_hash.h"

#include <bit>
#include <cstddef>
#include <sstream>
#include <string>

namespace testsupport {

namespace {

class Fnv1a {
public:
  void bytes(const void *data, std::size_t size) {
    const auto *b = static_cast<const unsigned char *>(data);
    for (std::size_t i = 0; i < size; ++i) {
      // Xor before multiply is what makes this FNV-1a; the unsigned product wraps modulo 2^64, as
      // the hash needs.
      hash_ ^= b[i];
      hash_ *= 1099511628211ull;
    }
  }
  void real(float v) {
    // Taking the bits keeps 0.0 and -0.0 apart, which compare equal as floats.
    const auto bits = std::bit_cast<std::uint32_t>(v);
    bytes(&bits, sizeof bits);
  }
  void whole(std::int64_t v) { bytes(&v, sizeof v); }
  void vector(const Vektor::Vector3 &v) {
    real(v.x);
    real(v.y);
    real(v.z);
  }
  std::uint64_t value() const { return hash_; }

private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

} // namespace

std::uint64_t stateHash(const physik::SimulationState &s) {
  Fnv1a h;
  h.whole(s.particleCount);
  h.whole(s.triangleCount);
  h.whole(s.stepCount);
  h.whole(s.histogramBins);
  h.whole(s.paused);
  h.whole(s.shakeRequested);
  h.whole(static_cast<int>(s.attractionMode));
  // Runs over the whole table, so values left in slots beyond particleCount count too, while
  // triangles stop at triangleCount.
  for (int k = 1; k <= physik::maxParticles; ++k) {
    const physik::Particle &p = s.particles[k];
    h.vector(p.position);
    h.vector(p.velocity);
    h.whole(static_cast<int>(p.kind));
    h.whole(p.duplicate);
    h.whole(p.marked);
    h.vector(s.forces[k]);
  }
  for (int a = 1; a <= physik::maxParticles; ++a)
    for (int b = 1; b <= physik::maxParticles; ++b) {
      const unsigned char bonded = s.bonds[a][b] ? 1 : 0;
      h.bytes(&bonded, 1);
    }
  for (int t = 1; t <= s.triangleCount; ++t) {
    h.whole(s.triangles[t].a);
    h.whole(s.triangles[t].b);
    h.whole(s.triangles[t].c);
  }
  // The upper bound is included: 10 bins feed 11 entries, 0 to 10.
  for (int k = 0; k <= s.histogramBins; ++k)
    h.whole(s.histogram[k]);
  // The generator's whole state, in the standard's text form.
  std::ostringstream engine;
  engine << s.ownRandomSource().engine();
  const std::string text = engine.str();
  h.bytes(text.data(), text.size());
  return h.value();
}

} // namespace testsupport
