// A whole-state snapshot puts back every value, also after the shape of the
// assembly changed in between.
#include "control/snapshot.h"
#include "history_fixture.h"

namespace {

using controltest::stateBits;

TEST(Snapshot, RestoresTheStateAfterRemovalsRebondingAndSteps) {
  auto state = controltest::startUp();
  physik::removeParticle(*state, 80);
  control::Snapshot kept;
  const control::WindowNumbers numbers{
      .selectedParticle = 3, .pickedName = 9, .attractionCaption = 2};
  control::takeSnapshot(*state, numbers, kept);
  const auto before = stateBits(*state);
  // The stale record that the removal left above the live range.
  const physik::Particle stale = state->particles[92];

  for (int k = 1; k <= 20; ++k)
    physik::removeParticle(*state, k);
  physik::bondByDistance(*state, 10, 45);
  physik::requestShake(*state);
  state->paused = false;
  physik::stepSimulation(*state);
  state->paused = true;
  state->ownRandomSource().nextUniform();

  control::WindowNumbers window;
  control::restoreSnapshot(kept, *state, window);
  EXPECT_EQ(stateBits(*state), before);
  EXPECT_EQ(window, numbers);
  EXPECT_TRUE(testsupport::sameRecord(state->particles[92], stale));
  // Springs outside the live square stay zero.
  for (int i = 1; i <= physik::maxParticles; ++i)
    ASSERT_EQ(state->bonds[i][92] | state->bonds[92][i], 0) << i;
}

TEST(Snapshot, ASwapExchangesTheLiveAndTheKeptState) {
  auto state = controltest::startUp();
  control::Snapshot kept, scratch;
  control::WindowNumbers window{.selectedParticle = 5};
  control::takeSnapshot(*state, window, kept);
  const auto first = stateBits(*state);
  physik::removeParticle(*state, 2);
  window.selectedParticle = 4;
  const auto second = stateBits(*state);

  control::swapWithSnapshot(kept, scratch, *state, window);
  EXPECT_EQ(stateBits(*state), first);
  EXPECT_EQ(window.selectedParticle, 5);
  control::swapWithSnapshot(kept, scratch, *state, window);
  EXPECT_EQ(stateBits(*state), second);
  EXPECT_EQ(window.selectedParticle, 4);
}

} // namespace
