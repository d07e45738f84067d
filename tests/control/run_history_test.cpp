// Steps back and forward, undo and redo on the start-up assembly: round trips
// are bit for bit, a run continued after going back repeats the first, and
// the history keeps no more than its limits.
#include "history_fixture.h"

namespace {

using controltest::HistoryTest;
using controltest::stateBits;

class StepRoundTripTest : public HistoryTest,
                          public testing::WithParamInterface<int> {};

TEST_P(StepRoundTripTest, BackKThenForwardKGivesTheSameBits) {
  const int k = GetParam();
  // Kicks every 40 steps, so that some steps draw from the generator.
  run(2100, 40);
  const auto before = stateBits(*state);
  const std::int64_t stepsBefore = state->stepCount;

  for (int n = 0; n < k; ++n)
    ASSERT_TRUE(history.stepBack(*state, window)) << n;
  EXPECT_EQ(state->stepCount, stepsBefore - k);
  EXPECT_NE(stateBits(*state), before);
  for (int n = 0; n < k; ++n)
    ASSERT_TRUE(history.stepForward(*state, window)) << n;
  EXPECT_EQ(stateBits(*state), before);
  EXPECT_FALSE(history.stepForward(*state, window));
}

INSTANTIATE_TEST_SUITE_P(Depths, StepRoundTripTest,
                         testing::Values(1, 2, 39, 41, 1999, 2000));

TEST_F(HistoryTest, AStepBackGivesTheStateBeforeThatStep) {
  run(20);
  const auto after20 = stateBits(*state);
  run(1);
  ASSERT_TRUE(history.stepBack(*state, window));
  EXPECT_EQ(stateBits(*state), after20);
}

TEST_F(HistoryTest, ARunContinuedAfterSteppingBackRepeatsTheFirstRun) {
  // Kicks draw from the random source: its state must come back too.
  run(300, 25);
  const auto first = stateBits(*state);
  for (int n = 0; n < 180; ++n)
    ASSERT_TRUE(history.stepBack(*state, window));
  // 180 steps back cross the kicks at 125, 150 and 175 of the last 180
  // steps; running again, the same kicks are requested at the same steps.
  state->paused = false;
  for (int k = 121; k <= 300; ++k) {
    if (k % 25 == 0) {
      history.recordAction(*state, window);
      physik::requestShake(*state);
    }
    history.recordStep(*state);
    physik::stepSimulation(*state);
  }
  state->paused = true;
  EXPECT_EQ(stateBits(*state), first);
}

TEST_F(HistoryTest, AStepBackAcrossARemovalPutsTheParticleBack) {
  run(10);
  const auto after9 = [&] {
    auto reference = controltest::startUp();
    reference->paused = false;
    for (int k = 0; k < 9; ++k)
      physik::stepSimulation(*reference);
    reference->paused = true;
    return stateBits(*reference);
  }();
  removeParticle(30);
  run(10);
  ASSERT_EQ(state->particleCount, 91);
  const auto head = stateBits(*state);
  for (int n = 0; n < 11; ++n)
    ASSERT_TRUE(history.stepBack(*state, window));
  EXPECT_EQ(state->particleCount, 92);
  EXPECT_EQ(stateBits(*state), after9);
  for (int n = 0; n < 11; ++n)
    ASSERT_TRUE(history.stepForward(*state, window));
  EXPECT_EQ(stateBits(*state), head);
}

TEST_F(HistoryTest, UndoGivesTheExactStateBeforeTheActionAndRedoTheAfter) {
  run(50, 20);
  window = {.selectedParticle = 40, .pickedName = 41, .attractionCaption = -1};
  const auto before = stateBits(*state);
  const control::WindowNumbers windowBefore = window;
  removeParticle(12);
  window = {.selectedParticle = 39, .pickedName = 40, .attractionCaption = -1};
  const auto removed = stateBits(*state);
  run(30);
  const auto head = stateBits(*state);
  const control::WindowNumbers windowAtHead = window;

  ASSERT_TRUE(history.undo(*state, window));
  EXPECT_EQ(stateBits(*state), before);
  EXPECT_EQ(window, windowBefore);
  ASSERT_TRUE(history.redo(*state, window));
  EXPECT_EQ(stateBits(*state), head);
  EXPECT_EQ(window, windowAtHead);

  // Thirty steps back from there: the state right after the removal.
  for (int n = 0; n < 30; ++n)
    ASSERT_TRUE(history.stepBack(*state, window));
  EXPECT_EQ(state->particleCount, 91);
  EXPECT_EQ(stateBits(*state), removed);
}

TEST_F(HistoryTest, EveryKindOfActionIsUndoneAndRedone) {
  using S = physik::SimulationState;
  struct Action {
    const char *name;
    // Whether the history keeps the whole state for it, as the window does.
    bool whole;
    void (*apply)(S &);
  };
  const Action actions[] = {
      {"removal", true, [](S &s) { physik::removeParticle(s, 7); }},
      {"re-bonding", true, [](S &s) { physik::bondByDistance(s, 10, 45); }},
      {"kick", false, [](S &s) { physik::requestShake(s); }},
      {"attraction", false,
       [](S &s) { s.attractionMode = physik::AttractionMode::allPairs; }},
      {"marks", false, [](S &s) { s.particles[3].marked = true; }},
  };
  run(5);
  for (const Action &action : actions) {
    SCOPED_TRACE(action.name);
    const auto before = stateBits(*state);
    window.selectedParticle += 1;
    const control::WindowNumbers windowBefore = window;
    history.recordAction(*state, window, action.whole);
    action.apply(*state);
    window.selectedParticle += 1;
    const auto after = stateBits(*state);
    ASSERT_NE(after, before);
    ASSERT_TRUE(history.undo(*state, window));
    EXPECT_EQ(stateBits(*state), before);
    EXPECT_EQ(window, windowBefore);
    ASSERT_TRUE(history.redo(*state, window));
    EXPECT_EQ(stateBits(*state), after);
    run(3);
  }
  // Back through all of them, steps included, to where they began.
  for (int k = 0; k < 5; ++k)
    ASSERT_TRUE(history.undo(*state, window));
  EXPECT_EQ(state->stepCount, 5);
  EXPECT_EQ(state->particleCount, 92);
}

TEST_F(HistoryTest, SmallActionsKeepTheStepsBeforeThem) {
  // A kick every ten steps, as a held key gives: the last 2000 steps stay.
  for (int k = 0; k < 300; ++k) {
    history.recordAction(*state, window, false);
    physik::requestShake(*state);
    run(10);
  }
  EXPECT_EQ(history.stepsBack(), 2000);
  // The kicks before those steps stay undoable.
  EXPECT_EQ(history.actionsBack(), 300);
  // Actions that keep the whole state: the newest 64 stay, and what came
  // before the oldest of them goes.
  for (int k = 0; k < 70; ++k)
    removeParticle(1);
  EXPECT_EQ(history.actionsBack(), 64);
  EXPECT_EQ(history.stepsBack(), 0);
}

TEST_F(HistoryTest, SixtyActionsAreUndoneInTurnBackToTheStart) {
  std::vector<std::vector<std::uint32_t>> before;
  for (int k = 0; k < 60; ++k) {
    before.push_back(stateBits(*state));
    if (k % 3 == 0)
      removeParticle(1 + k % 50);
    else
      toggleAttraction();
    run(k % 4);
  }
  for (int k = 59; k >= 0; --k) {
    ASSERT_TRUE(history.undo(*state, window)) << k;
    ASSERT_EQ(stateBits(*state), before[std::size_t(k)]) << k;
  }
  EXPECT_FALSE(history.undo(*state, window));
  EXPECT_EQ(history.actionsAhead(), 60);
}

TEST_F(HistoryTest, SomethingNewDropsWhatWasAhead) {
  run(10);
  toggleAttraction();
  run(10);
  for (int n = 0; n < 5; ++n)
    ASSERT_TRUE(history.stepBack(*state, window));
  EXPECT_EQ(history.stepsAhead(), 5);
  toggleAttraction();
  EXPECT_EQ(history.stepsAhead(), 0);
  EXPECT_FALSE(history.stepForward(*state, window));
  EXPECT_FALSE(history.redo(*state, window));

  ASSERT_TRUE(history.undo(*state, window));
  EXPECT_EQ(history.actionsAhead(), 1);
  run(1);
  EXPECT_EQ(history.actionsAhead(), 0);
  EXPECT_FALSE(history.redo(*state, window));
}

TEST_F(HistoryTest, NothingToGoBackToChangesNothing) {
  const auto start = stateBits(*state);
  EXPECT_FALSE(history.stepBack(*state, window));
  EXPECT_FALSE(history.stepForward(*state, window));
  EXPECT_FALSE(history.undo(*state, window));
  EXPECT_FALSE(history.redo(*state, window));
  // Only an action, no step: stepping back does not undo it.
  toggleAttraction();
  EXPECT_FALSE(history.stepBack(*state, window));
  EXPECT_EQ(state->attractionMode, physik::AttractionMode::markedPairs);
  history.clear();
  EXPECT_FALSE(history.undo(*state, window));
  EXPECT_NE(stateBits(*state), start);
}

TEST(HistoryLimits, TheNewestStepsAndActionsAreKept) {
  auto state = controltest::startUp();
  control::RunHistory history({.steps = 50, .actions = 5, .kicks = 3});
  history.reserve(state->particleCount);
  control::WindowNumbers window;
  const std::size_t held = [&] {
    state->paused = false;
    for (int k = 0; k < 120; ++k) {
      history.recordStep(*state);
      physik::stepSimulation(*state);
    }
    return history.heldBytes();
  }();
  EXPECT_EQ(history.stepsBack(), 50);
  const auto after70 = [&] {
    auto reference = controltest::startUp();
    reference->paused = false;
    for (int k = 0; k < 70; ++k)
      physik::stepSimulation(*reference);
    return stateBits(*reference);
  }();
  for (int n = 0; n < 50; ++n)
    ASSERT_TRUE(history.stepBack(*state, window));
  EXPECT_FALSE(history.stepBack(*state, window));
  EXPECT_EQ(stateBits(*state), after70);
  for (int n = 0; n < 50; ++n)
    ASSERT_TRUE(history.stepForward(*state, window));

  // Every step a kick: only three of them stay.
  for (int k = 0; k < 10; ++k) {
    physik::requestShake(*state);
    history.recordStep(*state);
    physik::stepSimulation(*state);
  }
  EXPECT_EQ(history.stepsBack(), 3);
  // Ten actions: five stay, and the steps before the oldest kept go.
  for (int k = 0; k < 10; ++k) {
    history.recordAction(*state, window);
    state->attractionMode = static_cast<physik::AttractionMode>(k % 3);
  }
  EXPECT_EQ(history.actionsBack(), 5);
  EXPECT_EQ(history.stepsBack(), 0);
  // Running on keeps to the room set aside at the start.
  for (int k = 0; k < 200; ++k) {
    history.recordStep(*state);
    physik::stepSimulation(*state);
  }
  EXPECT_EQ(history.stepsBack(), 50);
  EXPECT_LE(history.heldBytes(), held + 5 * 64 * 1024);
}

// What an undo took back only a redo brings back: after it a step forward
// has no next step to redo, also when steps followed the action and after
// a step back and forward below it; a step back over the same action does
// bring it back with its step.
TEST_F(HistoryTest, AStepForwardAfterAnUndoLeavesTheActionUndone) {
  run(10);
  const auto before = stateBits(*state);
  removeParticle(30);
  run(5);
  const auto head = stateBits(*state);
  ASSERT_TRUE(history.undo(*state, window));
  ASSERT_EQ(stateBits(*state), before);
  EXPECT_FALSE(history.stepForward(*state, window));
  EXPECT_EQ(stateBits(*state), before);
  ASSERT_TRUE(history.stepBack(*state, window));
  ASSERT_TRUE(history.stepForward(*state, window));
  EXPECT_EQ(stateBits(*state), before);
  EXPECT_FALSE(history.stepForward(*state, window));
  ASSERT_TRUE(history.redo(*state, window));
  EXPECT_EQ(stateBits(*state), head);

  for (int n = 0; n < 6; ++n)
    ASSERT_TRUE(history.stepBack(*state, window));
  ASSERT_EQ(state->particleCount, 92);
  ASSERT_TRUE(history.stepForward(*state, window));
  EXPECT_EQ(state->particleCount, 91);
}

TEST(HistoryLimits, AnOldActionStaysUndoableAfterItsStepsAreGone) {
  auto state = controltest::startUp();
  control::RunHistory history({.steps = 20, .actions = 8, .kicks = 4});
  history.reserve(state->particleCount);
  control::WindowNumbers window;
  state->paused = false;
  const auto beforeRemoval = stateBits(*state);
  history.recordAction(*state, window);
  physik::removeParticle(*state, 5);
  for (int k = 0; k < 100; ++k) {
    history.recordStep(*state);
    physik::stepSimulation(*state);
  }
  const auto head = stateBits(*state);
  ASSERT_TRUE(history.undo(*state, window));
  EXPECT_EQ(stateBits(*state), beforeRemoval);
  // Forward again: the action, then the twenty kept steps.
  ASSERT_TRUE(history.redo(*state, window));
  EXPECT_EQ(stateBits(*state), head);
}

} // namespace
