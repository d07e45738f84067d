/*
 * Keeps the order of entries in one ring of kinds, and the data of steps, kicks and actions in a
 * ring each. An entry stores no slot number: its slot follows from how many entries of its kind
 * are applied, so the cursor and the applied counters must move together. Recording drops what is
 * ahead, makes room at the old end, fills a slot and then pushes the entry. Going back or forward
 * moves the cursor entry by entry and exchanges kept values with live ones, which works only in
 * strict order.
 */
#include "control/run_history.h"

#include <algorithm>
#include <utility>

namespace control {

// The ring of kinds has room for all steps and actions together (2000 + 2000 = 4000 by default),
// so it cannot overflow while each of the two keeps its limit. Slots are taken modulo the limits,
// which must therefore be above zero.
RunHistory::RunHistory(HistoryLimits limits)
    : limits_(limits), entryCapacity_(limits.steps + limits.actions),
      entries_(std::size_t(entryCapacity_)), steps_(std::size_t(limits.steps)),
      kicks_(std::size_t(limits.kicks)), actions_(std::size_t(limits.actions)) {
}

void RunHistory::reserve(int particles) {
  if (particles <= stride_)
    return;
  // Each kept step moves to the wider slots.
  std::vector<Vektor::Vector3> wider(std::size_t(limits_.steps) * 3 *
                                     std::size_t(particles));
  // Steps keep their slot numbers, so stepHead_ stays valid. Widening from 10 to 20 particles
  // moves slot 2 from offset 60 to 120, and its velocities from 70 to 140.
  for (int k = 0; k < stepCount_; ++k) {
    const int slot = stepSlot(k);
    const Vektor::Vector3 *from = vectorsOf(slot);
    Vektor::Vector3 *to = wider.data() + std::size_t(slot) * 3 * particles;
    for (int block = 0; block < 3; ++block)
      std::copy(from + block * stride_, from + (block + 1) * stride_,
                to + block * particles);
  }
  stepVectors_ = std::move(wider);
  // Set only after the copying, because vectorsOf() finds the old slots with the old stride.
  stride_ = particles;
}

void RunHistory::clear() {
  // The snapshots are released while head and count still tell which slots are in use.
  for (int k = 0; k < actionCount_; ++k)
    releaseAction(actionSlot(k));
  entryHead_ = entryCount_ = cursor_ = 0;
  undoneAt_ = -1;
  stepHead_ = stepCount_ = stepsApplied_ = 0;
  kickHead_ = kickCount_ = kicksApplied_ = 0;
  actionHead_ = actionCount_ = actionsApplied_ = 0;
}

std::size_t RunHistory::heldBytes() const {
  std::size_t bytes = entries_.capacity() * sizeof(Entry) +
                      steps_.capacity() * sizeof(StepRecord) +
                      stepVectors_.capacity() * sizeof(Vektor::Vector3) +
                      kicks_.capacity() * sizeof(std::mt19937);
  // Unused slots count too: each takes the size of an empty Snapshot.
  for (const Snapshot *s = actions_.data();
       s != actions_.data() + actions_.size(); ++s)
    bytes += sizeof(Snapshot) + (s->random ? sizeof(std::mt19937) : 0) +
             s->marks.capacity() +
             s->particles.capacity() * sizeof(physik::Particle) +
             s->bonds.capacity() * sizeof(std::int16_t) +
             s->triangles.capacity() * sizeof(physik::TriangleRef) +
             s->forces.capacity() * sizeof(Vektor::Vector3);
  return bytes;
}

// A dropped action gives its storage back, so that no more than the kept
// actions' snapshots are ever held.
void RunHistory::releaseAction(int slot) {
  actions_[std::size_t(slot)] = Snapshot{};
}

void RunHistory::dropAhead() {
  // With 5 actions kept and 3 applied, k = 3 and 4 are released. This has to come before
  // actionCount_ is lowered.
  for (int k = actionsApplied_; k < actionCount_; ++k)
    releaseAction(actionSlot(k));
  entryCount_ = cursor_;
  // Both dropOldest functions run after this when recording, so they have no mark to shift and can
  // lower the cursor along with the count.
  undoneAt_ = -1;
  stepCount_ = stepsApplied_;
  kickCount_ = kicksApplied_;
  actionCount_ = actionsApplied_;
}

// The oldest step follows only actions, if anything: without it they are
// still in order, and the action before it, when undone, takes the state
// after it as the state to redo to.
void RunHistory::dropOldestStep() {
  // Needs at least one kept step, or the search finds no end. For action, action, step, action the
  // step at 2 is overwritten with an action and the head moves on, which leaves three actions
  // without shifting the ring.
  int at = 0;
  while (entryAt(at) != Entry::step)
    ++at;
  entryAt(at) = Entry::action;
  entryHead_ = (entryHead_ + 1) % entryCapacity_;
  --entryCount_;
  --cursor_;
  // Kicks are kept in the order of their steps, so the oldest kicked step owns the kick at the
  // head.
  if (steps_[std::size_t(stepHead_)].kicked) {
    kickHead_ = kickSlot(1);
    --kickCount_;
    --kicksApplied_;
  }
  stepHead_ = stepSlot(1);
  --stepCount_;
  --stepsApplied_;
}

// Steps before the oldest action cannot be undone without it: they go too.
void RunHistory::dropOldestAction() {
  while (entryAt(0) == Entry::step)
    dropOldestStep();
  entryHead_ = (entryHead_ + 1) % entryCapacity_;
  --entryCount_;
  --cursor_;
  releaseAction(actionHead_);
  actionHead_ = actionSlot(1);
  --actionCount_;
  --actionsApplied_;
}

void RunHistory::pushEntry(Entry entry) {
  // After dropAhead() the cursor equals entryCount_, so the new entry counts as applied at once.
  entryAt(entryCount_) = entry;
  ++entryCount_;
  ++cursor_;
}

void RunHistory::recordStep(const physik::SimulationState &state) {
  dropAhead();
  const int n = state.particleCount;
  reserve(n);
  // The step draws a kick from the generator.
  const bool kicked = static_cast<bool>(state.shakeRequested) && n > 0;
  if (stepCount_ == limits_.steps)
    dropOldestStep();
  // The oldest step may have drawn no kick, so several steps may have to go before a kick slot is
  // free.
  if (kicked)
    while (kickCount_ == limits_.kicks)
      dropOldestStep();

  // Found only after the drops: with head 0 and 2000 steps kept, one drop gives head 1 and count
  // 1999, so slot 0 is used again.
  const int slot = stepSlot(stepCount_);
  steps_[std::size_t(slot)] = {state.stepCount, state.shakeRequested, n, kicked,
                               state.pull};
  Vektor::Vector3 *v = vectorsOf(slot);
  for (int i = 1; i <= n; ++i) {
    v[i - 1] = state.particles[i].position;
    v[stride_ + i - 1] = state.particles[i].velocity;
    v[2 * stride_ + i - 1] = state.forces[i];
  }
  ++stepCount_;
  ++stepsApplied_;
  if (kicked) {
    // The generator is copied before the step draws from it, so that redoing from here draws the
    // same kick.
    kicks_[std::size_t(kickSlot(kickCount_))] =
        state.ownRandomSource().engine();
    ++kickCount_;
    ++kicksApplied_;
  }
  pushEntry(Entry::step);
}

int RunHistory::wholeActionsKept() const {
  int whole = 0;
  for (int k = 0; k < actionCount_; ++k)
    whole += actions_[std::size_t(actionSlot(k))].whole ? 1 : 0;
  return whole;
}

void RunHistory::recordAction(const physik::SimulationState &state,
                              const WindowNumbers &window, bool whole) {
  dropAhead();
  if (actionCount_ == limits_.actions)
    dropOldestAction();
  // Small actions older than the oldest whole one are dropped on the way to it.
  if (whole)
    while (wholeActionsKept() >= limits_.wholeActions)
      dropOldestAction();
  takeSnapshot(state, window, actions_[std::size_t(actionSlot(actionCount_))],
               whole);
  ++actionCount_;
  ++actionsApplied_;
  pushEntry(Entry::action);
}

void RunHistory::exchangeStep(int slot, physik::SimulationState &state) {
  StepRecord &kept = steps_[std::size_t(slot)];
  // Entries are undone and redone in order, so the live state has the
  // particles this step had.
  const int n = std::min(kept.particleCount, state.particleCount);
  Vektor::Vector3 *v = vectorsOf(slot);
  for (int i = 1; i <= n; ++i) {
    std::swap(v[i - 1], state.particles[i].position);
    std::swap(v[stride_ + i - 1], state.particles[i].velocity);
    std::swap(v[2 * stride_ + i - 1], state.forces[i]);
  }
  // `kicked` and the particle count are not exchanged: they describe the entry itself, and
  // redoEntry() still needs `kicked`.
  std::swap(kept.stepCount, state.stepCount);
  std::swap(kept.shakeRequested, state.shakeRequested);
  std::swap(kept.pull, state.pull);
}

void RunHistory::exchangeKick(int slot, physik::SimulationState &state) {
  std::mt19937 &kept = kicks_[std::size_t(slot)];
  const std::mt19937 live = state.ownRandomSource().engine();
  state.ownRandomSource().setEngine(kept);
  kept = live;
}

void RunHistory::undoEntry(physik::SimulationState &state,
                           WindowNumbers &window) {
  // The cursor and the counters are lowered before use, as the newest applied entry lies just
  // below them. redoEntry() mirrors this by reading first and raising afterwards.
  --cursor_;
  if (entryAt(cursor_) == Entry::step) {
    --stepsApplied_;
    const int slot = stepSlot(stepsApplied_);
    exchangeStep(slot, state);
    if (steps_[std::size_t(slot)].kicked)
      exchangeKick(kickSlot(--kicksApplied_), state);
  } else {
    --actionsApplied_;
    swapWithSnapshot(actions_[std::size_t(actionSlot(actionsApplied_))],
                     scratch_, state, window);
  }
}

void RunHistory::redoEntry(physik::SimulationState &state,
                           WindowNumbers &window) {
  if (entryAt(cursor_) == Entry::step) {
    const int slot = stepSlot(stepsApplied_);
    exchangeStep(slot, state);
    if (steps_[std::size_t(slot)].kicked)
      exchangeKick(kickSlot(kicksApplied_++), state);
    ++stepsApplied_;
  } else {
    swapWithSnapshot(actions_[std::size_t(actionSlot(actionsApplied_))],
                     scratch_, state, window);
    ++actionsApplied_;
  }
  ++cursor_;
}

bool RunHistory::back(Entry kind, physik::SimulationState &state,
                      WindowNumbers &window) {
  // A reference, so that the loop below sees undoEntry() lower the counter. Entries of the other
  // kind leave it unchanged and are undone on the way.
  const int &applied = kind == Entry::step ? stepsApplied_ : actionsApplied_;
  if (applied == 0)
    return false;
  const int target = applied - 1;
  while (applied > target)
    undoEntry(state, window);
  if (kind == Entry::action)
    undoneAt_ = cursor_;
  return true;
}

// Forward through the next entry of `kind` and the entries of the other
// kind that follow it, so that going back and forward again meet.
bool RunHistory::forward(Entry kind, physik::SimulationState &state,
                         WindowNumbers &window) {
  const int &applied = kind == Entry::step ? stepsApplied_ : actionsApplied_;
  const int kept = kind == Entry::step ? stepCount_ : actionCount_;
  if (applied == kept)
    return false;
  // From undoneAt_ on lies what an undo took back: a step forward stops
  // there, and only a redo goes on.
  const int end =
      kind == Entry::step && undoneAt_ >= 0 ? undoneAt_ : entryCount_;
  // Looks for a step before anything is redone; otherwise actions ahead could be put back although
  // no step may follow.
  if (kind == Entry::step) {
    int next = cursor_;
    while (next < end && entryAt(next) != Entry::step)
      ++next;
    if (next >= end)
      return false;
  }
  const int target = applied + 1;
  while (applied < target)
    redoEntry(state, window);
  // Takes along the entries of the other kind: a redo of an action followed by two steps replays
  // both and stops before the next action.
  while (cursor_ < end && entryAt(cursor_) != kind)
    redoEntry(state, window);
  // Redone past it: what is left ahead begins with the next undone action.
  if (kind == Entry::action && undoneAt_ >= 0 && cursor_ > undoneAt_)
    undoneAt_ = cursor_ < entryCount_ ? cursor_ : -1;
  return true;
}

bool RunHistory::stepBack(physik::SimulationState &state,
                          WindowNumbers &window) {
  return back(Entry::step, state, window);
}

bool RunHistory::stepForward(physik::SimulationState &state,
                             WindowNumbers &window) {
  return forward(Entry::step, state, window);
}

bool RunHistory::undo(physik::SimulationState &state, WindowNumbers &window) {
  return back(Entry::action, state, window);
}

// After an undo and two steps back, one redo first replays those two steps, then the action and
// the steps after it.
bool RunHistory::redo(physik::SimulationState &state, WindowNumbers &window) {
  return forward(Entry::action, state, window);
}

} // namespace control
