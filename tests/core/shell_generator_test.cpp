// The icosahedral shells of every size that fits: counts, the 5/6 valences
// with exactly twelve fives, closure, chirality, the spring lengths, and the
// member (1, 1) against the start-up assembly.
#include "simulation/builder.h"
#include "simulation/shell_generator.h"
#include "tests/support/distance.h"
#include "tests/support/shell_sizes.h"
#include "tests/support/start_up_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using physik::faceCentreKind;
using physik::shellKind;
using physik::ShellSize;
using physik::SimulationState;

std::unique_ptr<SimulationState> shellOf(ShellSize size) {
  auto state = std::make_unique<SimulationState>();
  Vektor::initUnitFrame(state->unitFrame);
  physik::buildShell(*state, size);
  return state;
}

using testsupport::distance;

bool isCentre(const SimulationState &s, int i) {
  return s.particles[i].kind == faceCentreKind;
}

int bondedPairs(const SimulationState &s) {
  int pairs = 0;
  for (int i = 1; i <= s.particleCount; ++i)
    for (int j = i + 1; j <= s.particleCount; ++j)
      pairs += s.bonds[i][j];
  return pairs;
}

int springsOf(const SimulationState &s, int i) {
  int springs = 0;
  for (int j = 1; j <= s.particleCount; ++j)
    springs += j != i && s.bonds[i][j];
  return springs;
}

int centreNeighbours(const SimulationState &s, int i) {
  int neighbours = 0;
  for (int j = 1; j <= s.particleCount; ++j)
    neighbours += j != i && isCentre(s, j) && s.bonds[i][j];
  return neighbours;
}

// The mean lengths of the springs between face centres and of those from a
// shell particle (the lower number in both layouts) to a face centre.
struct MeanSprings {
  double centre = 0;
  double shell = 0;
};

MeanSprings meanSprings(const SimulationState &s) {
  double sums[2] = {0, 0};
  int counts[2] = {0, 0};
  for (int i = 1; i <= s.particleCount; ++i)
    for (int j = i + 1; j <= s.particleCount; ++j)
      if (s.bonds[i][j]) {
        const int shell = isCentre(s, i) ? 0 : 1;
        sums[shell] +=
            distance(s.particles[i].position, s.particles[j].position);
        ++counts[shell];
      }
  return {sums[0] / counts[0], sums[1] / counts[1]};
}

std::vector<physik::TriangleRef> centreTriangles(const SimulationState &s) {
  std::vector<physik::TriangleRef> found;
  for (int t = 1; t <= s.triangleCount; ++t) {
    const physik::TriangleRef &r = s.triangles[t];
    if (isCentre(s, r.a) && isCentre(s, r.b) && isCentre(s, r.c))
      found.push_back(r);
  }
  return found;
}

// Particle i of `a` is particle match[i] of `b`: the nearest of the same
// kind, within `tolerance`, each used once, with every spring and triangle
// of `a` one of `b` under the map and as many of each. Nothing when there is
// no such map.
std::optional<std::vector<int>> isomorphism(const SimulationState &a,
                                            const SimulationState &b,
                                            double tolerance) {
  if (a.particleCount != b.particleCount || a.triangleCount != b.triangleCount)
    return std::nullopt;
  std::vector<int> match(std::size_t(a.particleCount) + 1, 0);
  std::vector<bool> used(match.size(), false);
  for (int i = 1; i <= a.particleCount; ++i) {
    int nearest = 0;
    double best = tolerance;
    for (int j = 1; j <= b.particleCount; ++j) {
      const double d =
          distance(a.particles[i].position, b.particles[j].position);
      if (b.particles[j].kind == a.particles[i].kind && d <= best) {
        best = d;
        nearest = j;
      }
    }
    if (nearest == 0 || used[std::size_t(nearest)])
      return std::nullopt;
    used[std::size_t(nearest)] = true;
    match[std::size_t(i)] = nearest;
  }
  for (int i = 1; i <= a.particleCount; ++i)
    for (int j = i + 1; j <= a.particleCount; ++j)
      if (a.bonds[i][j] !=
          b.bonds[match[std::size_t(i)]][match[std::size_t(j)]])
        return std::nullopt;
  // Equal numbers of triangles, each of a's made of three bonded particles
  // of b: the lists correspond since b lists every bonded triple.
  return match;
}

std::unique_ptr<SimulationState> mirroredInX(ShellSize size) {
  auto state = shellOf(size);
  for (int i = 1; i <= state->particleCount; ++i)
    state->particles[i].position.x = -state->particles[i].position.x;
  return state;
}

class EveryShellSize : public testing::TestWithParam<ShellSize> {
protected:
  void SetUp() override {
    state = shellOf(GetParam());
    t = int(physik::triangulationNumber(GetParam()));
  }
  std::unique_ptr<SimulationState> state;
  int t = 0;
};

TEST_P(EveryShellSize, CountsKindsAndStartFlags) {
  const SimulationState &s = *state;
  EXPECT_EQ(s.particleCount, 30 * t + 2);
  EXPECT_EQ(bondedPairs(s), 90 * t);
  EXPECT_EQ(s.triangleCount, 80 * t);
  for (int i = 1; i <= s.particleCount; ++i)
    ASSERT_EQ(s.particles[i].kind, i <= 20 * t ? shellKind : faceCentreKind)
        << i;
  EXPECT_TRUE(s.paused);
  EXPECT_EQ(s.attractionMode, physik::AttractionMode::none);
  EXPECT_EQ(s.histogramBins, physik::startUpHistogramBins);
}

TEST_P(EveryShellSize, FaceCentresHaveFiveOrSixNeighboursTwelveOfThemFive) {
  const SimulationState &s = *state;
  int fives = 0;
  for (int i = 1; i <= s.particleCount; ++i) {
    if (!isCentre(s, i))
      continue;
    const int n = centreNeighbours(s, i);
    ASSERT_TRUE(n == 5 || n == 6) << "particle " << i << ": " << n;
    fives += n == 5;
  }
  EXPECT_EQ(fives, 12);
}

TEST_P(EveryShellSize, EveryShellParticleHasThreeSpringsToFaceCentres) {
  const SimulationState &s = *state;
  for (int i = 1; i <= 20 * t; ++i) {
    ASSERT_EQ(springsOf(s, i), 3) << i;
    ASSERT_EQ(centreNeighbours(s, i), 3) << i;
  }
}

// V - E + F = 2 on the face centres' triangulation, and the angle deficits
// sum to 4 pi (Descartes), each of them positive: the surface is closed and
// nowhere folded.
TEST_P(EveryShellSize, FaceCentreTriangulationIsAClosedSphere) {
  const SimulationState &s = *state;
  const int vertices = 10 * t + 2;
  int edges = 0;
  for (int i = 20 * t + 1; i <= s.particleCount; ++i)
    for (int j = i + 1; j <= s.particleCount; ++j)
      edges += s.bonds[i][j];
  const std::vector<physik::TriangleRef> faces = centreTriangles(s);
  EXPECT_EQ(vertices - edges + int(faces.size()), 2);
  EXPECT_EQ(int(faces.size()), 20 * t);

  std::vector<double> angles(std::size_t(s.particleCount) + 1, 0.0);
  const auto angleAt = [&](int at, int u, int v) {
    const Vektor::Vector3 &p = s.particles[at].position;
    const Vektor::Vector3 &a = s.particles[u].position;
    const Vektor::Vector3 &b = s.particles[v].position;
    const double dot = (double(a.x) - p.x) * (double(b.x) - p.x) +
                       (double(a.y) - p.y) * (double(b.y) - p.y) +
                       (double(a.z) - p.z) * (double(b.z) - p.z);
    return std::acos(dot / (distance(a, p) * distance(b, p)));
  };
  for (const physik::TriangleRef &f : faces) {
    angles[std::size_t(f.a)] += angleAt(f.a, f.b, f.c);
    angles[std::size_t(f.b)] += angleAt(f.b, f.c, f.a);
    angles[std::size_t(f.c)] += angleAt(f.c, f.a, f.b);
  }
  double deficits = 0;
  for (int i = 20 * t + 1; i <= s.particleCount; ++i) {
    const double deficit = 2 * std::numbers::pi - angles[std::size_t(i)];
    EXPECT_GT(deficit, 0) << i;
    deficits += deficit;
  }
  EXPECT_NEAR(deficits, 4 * std::numbers::pi, 1e-4);
}

// Mirrored, (h, k) is (k, h). Both have the icosahedron's rotations, so a
// rotation that took one onto the other would be one of those: (h, k) and
// (k, h) are the same shell exactly when their particles lie at the same
// places, which is so only for the sizes that are not chiral.
TEST_P(EveryShellSize, MirrorImageIsTheSizeWithHAndKSwapped) {
  const ShellSize size = GetParam();
  const auto swapped = shellOf({size.k, size.h});
  EXPECT_TRUE(isomorphism(*mirroredInX(size), *swapped, 1e-3));
  const bool chiral = size.k != 0 && size.h != size.k;
  EXPECT_EQ(isomorphism(*state, *swapped, 1e-3).has_value(), !chiral);
}

// Every size starts about as compressed as the start-up assembly: the mean
// lengths are the start-up's, and no spring is more than a quarter off (the
// projection onto the sphere shortens the lattice's edges near the twelve
// fives by up to a fifth).
TEST_P(EveryShellSize, SpringsHaveTheStartUpMeanLengths) {
  const SimulationState &s = *state;
  for (int i = 1; i <= s.particleCount; ++i)
    for (int j = i + 1; j <= s.particleCount; ++j)
      if (s.bonds[i][j]) {
        const double mean = isCentre(s, i) ? physik::startUpMeanCentreSpring
                                           : physik::startUpMeanShellSpring;
        EXPECT_NEAR(distance(s.particles[i].position, s.particles[j].position),
                    mean, 0.25 * mean)
            << i << "-" << j;
      }
  const MeanSprings means = meanSprings(s);
  EXPECT_NEAR(means.centre, physik::startUpMeanCentreSpring, 1e-3);
  EXPECT_NEAR(means.shell, physik::startUpMeanShellSpring, 1e-3);
}

std::vector<ShellSize> sizesUpToT31() {
  std::vector<ShellSize> sizes = physik::shellSizesThatFit();
  std::erase_if(
      sizes, [](ShellSize s) { return physik::triangulationNumber(s) > 31; });
  return sizes;
}

INSTANTIATE_TEST_SUITE_P(UpToT31, EveryShellSize,
                         testing::ValuesIn(sizesUpToT31()),
                         [](const testing::TestParamInfo<ShellSize> &param) {
                           return testsupport::shellSizeName(param.param);
                         });

TEST(ShellSizes, ThoseThatFitInOrderOfT) {
  std::vector<long> ts;
  for (const ShellSize size : physik::shellSizesThatFit())
    ts.push_back(physik::triangulationNumber(size));
  const std::vector<long> expected = {1,  3,  4,  7,  7,  9,  12, 13, 13, 16,
                                      19, 19, 21, 21, 25, 27, 28, 28, 31, 31};
  EXPECT_EQ(ts, expected);
  EXPECT_EQ(physik::shellSizesThatFit().back(), (ShellSize{5, 1}));
  EXPECT_EQ(physik::shellParticleCount({5, 1}), 932);
}

TEST(ShellSizes, RefusedWithAMessageThatNamesTheReason) {
  struct Case {
    ShellSize size;
    const char *says;
  };
  const std::vector<Case> refused = {
      {{-1, 2}, "The shell size -1,2 is not valid: h and k must be 0 or more."},
      {{2, -3}, "The shell size 2,-3 is not valid: h and k must be 0 or more."},
      {{0, 0}, "The shell size 0,0 is not valid: h and k must not both be 0."},
      {{6, 0},
       "The shell size 6,0 (T = 36) has 1082 particles: at most 1000 "
       "fit."},
      {{3, 4},
       "The shell size 3,4 (T = 37) has 1112 particles: at most 1000 "
       "fit."},
      {{2147483647, 2147483647},
       "The shell size 2147483647,2147483647 is far "
       "too large: at most 1000 particles fit."},
  };
  for (const Case &c : refused)
    EXPECT_EQ(physik::shellSizeProblem(c.size), c.says);
  for (const ShellSize fits : {ShellSize{1, 0}, {0, 1}, {0, 5}, {5, 1}, {1, 5}})
    EXPECT_EQ(physik::shellSizeProblem(fits), "");
}

// (1, 1) is the start-up assembly up to numbering: the same kinds, springs
// and triangles, every particle within 2 % of the assembly's radius of its
// start-up place.
TEST(ShellOneOne, IsTheStartUpAssemblyUpToNumbering) {
  const auto startUp = testsupport::startUpState({.running = false});
  double radius = 0;
  for (int i = 1; i <= startUp->particleCount; ++i)
    radius = std::max(radius, distance(startUp->particles[i].position, {}));
  EXPECT_NEAR(radius, 74.34, 0.01);
  const auto shell = shellOf({1, 1});
  EXPECT_TRUE(isomorphism(*shell, *startUp, 0.02 * radius));
}

// The constants buildShell scales to are the start-up assembly's.
TEST(ShellOneOne, ScaleConstantsAreTheStartUpMeanSpringLengths) {
  const MeanSprings means =
      meanSprings(*testsupport::startUpState({.running = false}));
  EXPECT_NEAR(means.centre, physik::startUpMeanCentreSpring, 1e-5);
  EXPECT_NEAR(means.shell, physik::startUpMeanShellSpring, 1e-5);
}

} // namespace
