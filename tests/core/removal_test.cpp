/*
 * Removing a particle from the simulation state is checked here against a deep copy taken
 * beforehand or against results worked out by hand. Particle numbers start at 1 and must stay
 * gapless, so a removal moves each later record down one slot, and the bond matrix and triangle
 * list have to follow the same shift. The parameterised test compares the renumbered state with
 * the copy, which therefore has to be made before the removal. The other tests cover fixed
 * examples, refused indices, emptying the state and several removals in a row.
 */
#include "simulation/removal.h"

#include "simulation/builder.h"
#include "tests/support/start_up_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using physik::SimulationState;
using physik::TriangleRef;

// Copies just the arrays and counts that the comparisons read; the other fields keep their
// defaults, so the copy serves as a reference and not as a state to run.
std::unique_ptr<SimulationState> copyOf(const SimulationState &state) {
  auto copy = std::make_unique<SimulationState>();
  copy->particles = state.particles;
  copy->particleCount = state.particleCount;
  copy->bonds = state.bonds;
  copy->triangles = state.triangles;
  copy->triangleCount = state.triangleCount;
  return copy;
}

// Corner order counts: {1, 5, 9} and {5, 1, 9} are different here, so a renumbering that reorders
// corners fails.
bool sameTriangle(const TriangleRef &a, const TriangleRef &b) {
  return a.a == b.a && a.b == b.b && a.c == b.c;
}

void expectSameParticle(const physik::Particle &actual,
                        const physik::Particle &expected, int slot) {
  EXPECT_EQ(actual.position, expected.position) << "slot " << slot;
  EXPECT_EQ(actual.velocity, expected.velocity) << "slot " << slot;
  EXPECT_EQ(actual.kind, expected.kind) << "slot " << slot;
  EXPECT_EQ(actual.duplicate, expected.duplicate) << "slot " << slot;
  EXPECT_EQ(actual.marked, expected.marked) << "slot " << slot;
}

// The counts are asserted first because the loops run over the old live range. A failed ASSERT
// leaves only this helper; the calling test goes on.
void expectUnchanged(const SimulationState &actual,
                     const SimulationState &before) {
  ASSERT_EQ(actual.particleCount, before.particleCount);
  ASSERT_EQ(actual.triangleCount, before.triangleCount);
  for (int i = 1; i <= before.particleCount; ++i) {
    expectSameParticle(actual.particles[i], before.particles[i], i);
    for (int j = 1; j <= before.particleCount; ++j)
      ASSERT_EQ(actual.bonds[i][j], before.bonds[i][j]) << i << "," << j;
  }
  for (int t = 1; t <= before.triangleCount; ++t)
    EXPECT_TRUE(sameTriangle(actual.triangles[t], before.triangles[t]));
}

// Old particle number of the particle now in `slot`.
int oldIndex(int slot, int removed) { return slot < removed ? slot : slot + 1; }

// Everything that names particles is checked against the state before the
// removal: the records, the bond matrix and the triangle list.
class RemovalRenumbers : public ::testing::TestWithParam<int> {};

// With 5 removed, slot 4 still holds old particle 4, slot 5 holds old 6 and slot 91 holds old 92.
// Removing 1 shifts every slot and removing 92 shifts none.
TEST_P(RemovalRenumbers, EverythingAgainstTheOldState) {
  const int removed = GetParam();
  auto state = testsupport::startUpState({.running = false});
  // Give the records something individual to carry along.
  for (int i = 1; i <= state->particleCount; ++i) {
    // Each velocity is unique to its particle, so a record that lands in the wrong slot cannot
    // pass for its neighbour.
    state->particles[i].velocity = {float(i), 0, float(-i)};
    state->particles[i].marked = i % 3 == 0;
  }
  // Shell-shell springs are not part of the start-up assembly; add a few so
  // that pairs of every kind are renumbered.
  for (const auto &[i, j] : {std::pair{2, 3}, {10, 20}, {4, 5}, {5, 92}}) {
    // Both halves of the matrix are set, as a bond is stored under [i][j] and [j][i]. The pair
    // 5-92 vanishes when either end is removed and becomes 4-91 when 1 is.
    state->bonds[i][j] = true;
    state->bonds[j][i] = true;
  }
  const auto before = copyOf(*state);
  const int n = before->particleCount;

  physik::removeParticle(*state, removed);

  ASSERT_EQ(state->particleCount, n - 1);
  for (int slot = 1; slot < n; ++slot)
    expectSameParticle(state->particles[slot],
                       before->particles[oldIndex(slot, removed)], slot);
  // The vacated last slot lies outside the live range and keeps its old contents; it is not
  // cleared.
  expectSameParticle(state->particles[n], before->particles[n], n);

  for (int r = 1; r < n; ++r)
    for (int s = 1; s < n; ++s) {
      // The diagonal, a particle paired with itself, is left out of the comparison.
      if (r == s)
        continue;
      ASSERT_EQ(state->bonds[r][s],
                before->bonds[oldIndex(r, removed)][oldIndex(s, removed)])
          << r << "," << s;
    }

  // The expected list keeps the old order: triangles with the removed corner drop out and the rest
  // close up, with corners above the removed number lowered by one.
  std::vector<TriangleRef> expected;
  for (int t = 1; t <= before->triangleCount; ++t) {
    const TriangleRef old = before->triangles[t];
    if (old.a == removed || old.b == removed || old.c == removed)
      continue;
    auto shift = [&](std::int32_t k) { return k > removed ? k - 1 : k; };
    expected.push_back({shift(old.a), shift(old.b), shift(old.c)});
  }
  ASSERT_EQ(state->triangleCount, static_cast<int>(expected.size()));
  for (int t = 1; t <= state->triangleCount; ++t) {
    const TriangleRef &tri = state->triangles[t];
    // The state's list starts at 1 and the vector at 0, hence t - 1.
    EXPECT_TRUE(sameTriangle(tri, expected[t - 1])) << "triangle " << t;
    EXPECT_TRUE(state->bonds[tri.a][tri.b] && state->bonds[tri.b][tri.c] &&
                state->bonds[tri.c][tri.a])
        << "triangle " << t << " lost a spring";
  }
}

// First, a shell particle, a face centre, the last one.
INSTANTIATE_TEST_SUITE_P(Indices, RemovalRenumbers,
                         ::testing::Values(1, 5, 60, 61, 77, 92));

TEST(Removal, ParticleFiveOfTheStartUpAssembly) {
  auto state = testsupport::startUpState({.running = false});
  state->bonds[10][20] = state->bonds[20][10] = true;
  state->bonds[2][3] = state->bonds[3][2] = true;
  state->particles[5].marked = true;
  state->particles[6].marked = true;
  const Vektor::Vector3 sixth = state->particles[6].position;

  physik::removeParticle(*state, 5);

  EXPECT_EQ(state->particleCount, 91);
  EXPECT_EQ(state->particles[5].position, sixth);
  EXPECT_TRUE(state->bonds[9][19]);
  EXPECT_TRUE(state->bonds[19][9]);
  EXPECT_EQ(state->bonds[2][3], 1);
  EXPECT_EQ(state->bonds[3][2], 1);
  // Only live slots are counted, so what is left in slot 92 has no say. Of the marks on 5 and 6
  // just the second survives, now in slot 5.
  int marks = 0;
  for (int i = 1; i <= state->particleCount; ++i)
    marks += state->particles[i].marked == true;
  EXPECT_EQ(marks, 1) << "the removed particle's mark goes with it";
  EXPECT_EQ(state->particles[5].marked, true);
  // Particle 5 was a corner of three shell-centre triangles and no
  // centre-only one.
  EXPECT_EQ(state->triangleCount, 237);
}

// Each listed triangle as it reads after removing the given particle; the
// empty entries are dropped.
TEST(Removal, TrianglesAreRenumberedOrDropped) {
  struct Case {
    int removed;
    std::vector<TriangleRef> after;
  };
  // Removing 25 shows each outcome: 30 and 40 drop to 29 and 39, {1, 5, 9} lies below and stays,
  // and {24, 25, 26} goes.
  const std::vector<TriangleRef> listed = {
      {10, 20, 30}, {1, 5, 9}, {24, 25, 26}, {3, 4, 40}};
  const std::vector<Case> cases = {
      {5, {{9, 19, 29}, {23, 24, 25}, {3, 4, 39}}},
      {25, {{10, 20, 29}, {1, 5, 9}, {3, 4, 39}}},
      {40, {{10, 20, 30}, {1, 5, 9}, {24, 25, 26}}},
      {31, {{10, 20, 30}, {1, 5, 9}, {24, 25, 26}, {3, 4, 39}}},
  };
  for (const Case &c : cases) {
    // No bonds are set, so the triangles have to be kept or dropped by their corners alone.
    auto state = std::make_unique<SimulationState>();
    state->particleCount = 40;
    for (const TriangleRef &t : listed)
      state->triangles[++state->triangleCount] = t;

    physik::removeParticle(*state, c.removed);

    ASSERT_EQ(state->triangleCount, static_cast<int>(c.after.size()))
        << "removing " << c.removed;
    for (int t = 1; t <= state->triangleCount; ++t)
      EXPECT_TRUE(sameTriangle(state->triangles[t], c.after[t - 1]))
          << "removing " << c.removed << ", triangle " << t;
  }
}

// 0 means none; below 1 or past the live range is a stale or empty choice.
TEST(Removal, IndicesOutsideTheLiveRangeChangeNothing) {
  // 93 is the first number past the 92 live particles. Each index gets a fresh state, so one wrong
  // removal cannot colour the next.
  for (int index : {0, -1, -1000, 93, 94, 1000, 5000}) {
    auto state = testsupport::startUpState({.running = false});
    const auto before = copyOf(*state);
    physik::removeParticle(*state, index);
    expectUnchanged(*state, *before);
  }
}

TEST(Removal, DownToNothing) {
  auto state = testsupport::startUpState({.running = false});
  while (state->particleCount > 0) {
    const int n = state->particleCount;
    physik::removeParticle(*state, 1);
    // This also ends the loop: a removal that did nothing would otherwise repeat forever.
    ASSERT_EQ(state->particleCount, n - 1);
    for (int t = 1; t <= state->triangleCount; ++t) {
      const TriangleRef &tri = state->triangles[t];
      // As the corners ascend, checking the first against 1 and the last against the count bounds
      // all three.
      ASSERT_TRUE(tri.a >= 1 && tri.c <= state->particleCount &&
                  tri.a < tri.b && tri.b < tri.c);
    }
  }
  EXPECT_EQ(state->triangleCount, 0);
  // The random-removal button can still ask for particle 1.
  physik::removeParticle(*state, 1);
  EXPECT_EQ(state->particleCount, 0);
}

// Each index refers to the numbering left by the removals before it: the final 45 is the particle
// that started as 47.
TEST(Removal, BondsStaySymmetric) {
  auto state = testsupport::startUpState({.running = false});
  for (int index : {92, 61, 30, 1, 45})
    physik::removeParticle(*state, index);
  const int n = state->particleCount;
  ASSERT_EQ(n, 87);
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      ASSERT_EQ(state->bonds[i][j], state->bonds[j][i]) << i << "," << j;
}

} // namespace
