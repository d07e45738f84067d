// The history of the run: the last steps and the last user actions, in the
// order they happened, to go back and forth through.
//
// A step keeps only what a step changes or reads beside the particles
// (positions, velocities, forces, the step count, the pending kick, the pull
// and, when the step drew a kick from it, the random generator); an action
// keeps the whole state before it (actions may change the shape of the
// assembly). Going back exchanges the kept values with the live ones, so the
// same entry then holds what going forward again puts back: a step back and a
// step forward give the state bit for bit.
//
// - Step back undoes the newest step, with the actions after it.
// - Step forward redoes the next step, with the actions that follow it;
//   without one there is nothing to redo, and the caller takes a new step.
//   A step forward stops where an undo took the run back: what an undo took
//   back (the action and the steps after it) only a redo brings back, also
//   after steps back and forward below it.
// - Undo goes back to just before the newest action (the steps after it go
//   back with it); redo puts that action back with the steps that followed.
// - Recording a new step or action drops everything ahead.
//
// The newest `steps` steps and `actions` actions are kept (older steps are
// dropped first, so the history may skip from an old action to the oldest
// kept step, which is then exactly the state going forward reaches). Steps
// before the oldest kept action go with it. At most `wholeActions` of the
// actions may keep the whole state (those that change the shape of the
// assembly), and at most `kicks` of the steps a kick; more drop the oldest.
#pragma once

#include "control/snapshot.h"
#include "simulation/state.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace control {

struct HistoryLimits {
  int steps = 2000;
  int actions = 2000;
  int wholeActions = 64;
  int kicks = 256;
};

class RunHistory {
public:
  explicit RunHistory(HistoryLimits limits = {});

  // Sets aside the room for steps of up to `particles` particles, so that
  // recording a step asks the heap for nothing.
  void reserve(int particles);
  // Forgets everything kept.
  void clear();

  // Just before a running step.
  void recordStep(const physik::SimulationState &state);
  // Just before a user action changes the state. `whole` false for an
  // action that changes only the pending kick, the attraction mode, the
  // marks, the laws, the pins or the pull.
  void recordAction(const physik::SimulationState &state,
                    const WindowNumbers &window, bool whole = true);

  // Each returns whether it changed anything.
  bool stepBack(physik::SimulationState &state, WindowNumbers &window);
  bool stepForward(physik::SimulationState &state, WindowNumbers &window);
  bool undo(physik::SimulationState &state, WindowNumbers &window);
  bool redo(physik::SimulationState &state, WindowNumbers &window);

  // Drops everything ahead: the live state has been changed in a way the
  // entries ahead did not start from (a drag moved the pull's anchor).
  void forgetAhead() { dropAhead(); }

  int stepsBack() const { return stepsApplied_; }
  int stepsAhead() const { return stepCount_ - stepsApplied_; }
  int actionsBack() const { return actionsApplied_; }
  int actionsAhead() const { return actionCount_ - actionsApplied_; }
  const HistoryLimits &limits() const { return limits_; }
  // The memory the history holds now, in bytes.
  std::size_t heldBytes() const;

private:
  enum class Entry : std::uint8_t { step, action };
  struct StepRecord {
    std::int64_t stepCount = 0;
    decltype(physik::SimulationState::shakeRequested) shakeRequested{};
    std::int32_t particleCount = 0;
    bool kicked = false;
    // The pull the step pulled with: a drag moves it between steps.
    physik::Pull pull{};
  };

  Entry &entryAt(int k) { return entries_[(entryHead_ + k) % entryCapacity_]; }
  int stepSlot(int k) const { return (stepHead_ + k) % limits_.steps; }
  int kickSlot(int k) const { return (kickHead_ + k) % limits_.kicks; }
  int actionSlot(int k) const { return (actionHead_ + k) % limits_.actions; }
  Vektor::Vector3 *vectorsOf(int slot) {
    return stepVectors_.data() + std::size_t(slot) * 3 * stride_;
  }

  void dropAhead();
  void dropOldestStep();
  void dropOldestAction();
  void releaseAction(int slot);
  int wholeActionsKept() const;
  void pushEntry(Entry entry);
  void exchangeStep(int slot, physik::SimulationState &state);
  void exchangeKick(int slot, physik::SimulationState &state);
  void undoEntry(physik::SimulationState &state, WindowNumbers &window);
  void redoEntry(physik::SimulationState &state, WindowNumbers &window);
  // Back through the newest applied entry of `kind` (and what follows it).
  bool back(Entry kind, physik::SimulationState &state, WindowNumbers &window);
  bool forward(Entry kind, physik::SimulationState &state,
               WindowNumbers &window);

  HistoryLimits limits_;
  int entryCapacity_;
  std::vector<Entry> entries_;
  int entryHead_ = 0;
  int entryCount_ = 0;
  // Entries before the cursor are in the live state, the rest are ahead.
  int cursor_ = 0;
  // The first entry ahead that an undo took back, -1 for none: a step
  // forward does not go past it.
  int undoneAt_ = -1;

  // Positions, velocities and forces of a step, `stride_` of each per slot.
  int stride_ = 0;
  std::vector<StepRecord> steps_;
  std::vector<Vektor::Vector3> stepVectors_;
  int stepHead_ = 0;
  int stepCount_ = 0;
  int stepsApplied_ = 0;

  std::vector<std::mt19937> kicks_;
  int kickHead_ = 0;
  int kickCount_ = 0;
  int kicksApplied_ = 0;

  std::vector<Snapshot> actions_;
  Snapshot scratch_;
  int actionHead_ = 0;
  int actionCount_ = 0;
  int actionsApplied_ = 0;
};

} // namespace control
