/*
 * Carries out what can be done to a running simulation: actions, steps, moves through the history,
 * file operations and recording. An action checks its input first, then calls recordAction, which
 * keeps the state as it was, and then changes the state; an undo depends on that order. The
 * numbers held beside the state travel with it through the history and the snapshots, so the run
 * on show, its reset point and its current file follow an undo too. Recorders write when the
 * caller asks: recordFrame after a step, followHistory after a move through the history.
 */
#include "run/run.h"

#include "files/message_text.h"
#include "files/output_paths.h"
#include "files/state_file.h"
#include "run/renumbering.h"
#include "simulation/builder.h"
#include "simulation/nearest.h"
#include "simulation/parameters.h"
#include "simulation/removal.h"
#include "simulation/shell_generator.h"

#include <cmath>
#include <utility>

namespace run {

namespace {

// Particles are numbered from 1, so 0, which stands for none, fails here, and a number that passes
// can index the particle and bond arrays.
bool names(const physik::SimulationState &sim, std::int32_t particle) {
  return particle > 0 && particle <= sim.particleCount;
}

bool isFinite(const Vektor::Vector3 &v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool marksSomething(const physik::SimulationState &sim, std::int32_t around) {
  for (int i = 1; i <= sim.particleCount; ++i)
    if (sim.bonds[i][around] && i != around && !sim.particles[i].marked)
      return true;
  return false;
}

} // namespace

// The messages are attached before the build so that what the build reports reaches them. The
// snapshot comes last, which lets reset() work on a run that was never given a start.
Run::Run(physik::Messages &messages)
    : messages_(messages), sim_(std::make_unique<physik::SimulationState>()) {
  sim_->messages = &messages_;
  buildStartUp(*sim_);
  views_ = files::startUpViews(sim_->unitFrame);
  history_.reserve(sim_->particleCount);
  control::takeSnapshot(*sim_, numbers_, startUpState_);
}

// ---- Where the run starts

std::string Run::start(const StartOptions &options) {
  Start read = readStart(options);
  std::string error = read.error;
  begin(std::move(read));
  return error;
}

// The order matters: the opened state is copied in first, then laws, seed and mode are laid over
// it, and the snapshot is taken when all are in place. With no opened state the present assembly
// stays and takes the same settings.
void Run::begin(Start start) {
  if (!start.error.empty())
    return;
  if (start.opened != nullptr) {
    replaceState(std::move(start.opened));
    views_ = start.views;
    startFile_ = start.options.stateFile;
  }
  sim_->laws = start.laws;
  if (start.options.seed)
    sim_->random->seed(*start.options.seed);
  if (start.options.mode) {
    sim_->attractionMode = *start.options.mode;
    numbers_.attractionCaption = static_cast<std::int32_t>(*start.options.mode);
  }
  // A reset goes back to how the run started.
  control::takeSnapshot(*sim_, numbers_, startUpState_);
  changed();
}

void Run::replaceState(std::unique_ptr<physik::SimulationState> sim) {
  // In place: the state keeps its address for the run's whole life.
  sim_->copyFrom(*sim);
  // Another run: nothing of the old one to step back or undo to, and the
  // held numbers name nothing in it.
  history_.clear();
  // The other held numbers fall back to their defaults, resetStart among them. The history and
  // shellStarts_ must be emptied together, since numbers kept in the history index that list.
  numbers_ = {.attractionCaption =
                  static_cast<std::int32_t>(sim_->attractionMode)};
  shellStarts_.clear();
  ++runsOpened_;
  changed();
}

// ---- Steps and the history

physik::StepOutcome Run::step() {
  // The history takes the state before it moves, with the pause already lifted. The old pause is
  // put back only after a completed step; otherwise the flag stays as the simulation left it.
  const bool pausedBefore = sim_->paused;
  sim_->paused = false;
  history_.recordStep(*sim_);
  const physik::StepOutcome outcome = physik::stepSimulation(*sim_);
  if (outcome == physik::StepOutcome::stepped)
    sim_->paused = pausedBefore;
  changed();
  return outcome;
}

Forward Run::stepForward() {
  if (!sim_->paused)
    return Forward::nothing;
  // The history works on a copy of the held numbers, which replaces numbers_ only on success.
  // stepBack, undo and redo do the same.
  control::WindowNumbers numbers = numbers_;
  if (history_.stepForward(*sim_, numbers)) {
    numbers_ = numbers;
    changed();
    return Forward::restored;
  }
  return step() == physik::StepOutcome::stepped ? Forward::stepped
                                                : Forward::stopped;
}

bool Run::stepBack() {
  control::WindowNumbers numbers = numbers_;
  if (!sim_->paused || !history_.stepBack(*sim_, numbers))
    return false;
  numbers_ = numbers;
  changed();
  return true;
}

bool Run::undo() {
  control::WindowNumbers numbers = numbers_;
  if (!history_.undo(*sim_, numbers))
    return false;
  numbers_ = numbers;
  changed();
  return true;
}

bool Run::redo() {
  control::WindowNumbers numbers = numbers_;
  if (!history_.redo(*sim_, numbers))
    return false;
  numbers_ = numbers;
  changed();
  return true;
}

void Run::reset() {
  // The shell's number is copied first because putShellInPlace overwrites the held numbers, and it
  // is set again afterwards so that a second reset finds the same shell. The laws go in before the
  // call, which keeps whatever laws the state has.
  if (const std::int32_t shellRun = numbers_.resetStart; shellRun > 0) {
    const ShellStart &start = shellStarts_[std::size_t(shellRun - 1)];
    sim_->laws = start.laws;
    putShellInPlace(*sim_, start.size, numbers_);
    numbers_.resetStart = shellRun;
  } else {
    control::restoreSnapshot(startUpState_, *sim_, numbers_);
  }
  sim_->paused = true;
  history_.clear();
  changed();
}

void Run::togglePause() {
  sim_->paused = !sim_->paused;
  changed();
}

// ---- Actions

void Run::recordAction(bool whole) {
  // The revision goes up for each action, also inside a group where no further entry is made.
  changed();
  if (inGroup_) {
    // The group's one entry is made by its first action, with that action's `whole`. A removal
    // followed by marking is therefore kept whole; in the other order the entry would be made for
    // the marks alone.
    if (groupRecorded_)
      return;
    groupRecorded_ = true;
  }
  history_.recordAction(*sim_, numbers_, whole);
}

void Run::beginActionGroup() {
  inGroup_ = true;
  groupRecorded_ = false;
}

void Run::endActionGroup() { inGroup_ = false; }

void Run::kick() {
  if (sim_->shakeRequested)
    return;
  recordAction(false);
  physik::requestShake(*sim_);
}

void Run::joinByDistance() {
  recordAction(true);
  physik::bondByDistance(*sim_, 10, 45);
}

std::int32_t Run::removeRandomParticle() {
  physik::SimulationState &sim = *sim_;
  if (sim.particleCount <= 0)
    return 0;
  // Kept before the draw: an undo gives the random source back too.
  recordAction(true);
  const float r = sim.random->nextUniform();
  // Spreads the draw over the numbers 1 to particleCount: with 11 particles, a draw of 0.5 gives
  // 0.5 * 10 + 1 = 6.
  const auto k = static_cast<std::int32_t>(physik::nearest(
      static_cast<double>(r) * (static_cast<double>(sim.particleCount) - 1) +
      1));
  removeKeepingNumbers(k);
  return k;
}

bool Run::removeParticle(std::int32_t number) {
  if (!names(*sim_, number))
    return false;
  recordAction(true);
  removeKeepingNumbers(number);
  return true;
}

void Run::removeKeepingNumbers(std::int32_t number) {
  // Taken before the removal lowers it, as numberAfterRemoval needs the old count. With 12
  // particles and number 5 removed, a selected 8 becomes 7, a selected 5 becomes 0 and a selected
  // 3 stays.
  const std::int32_t countBefore = sim_->particleCount;
  physik::removeParticle(*sim_, number);
  numbers_.selectedParticle =
      numberAfterRemoval(numbers_.selectedParticle, number, countBefore);
  numbers_.pickedName =
      numberAfterRemoval(numbers_.pickedName, number, countBefore);
}

bool Run::markPartners(std::int32_t number) {
  // The second test keeps a call that would mark nothing new out of the history. It must use the
  // same condition as the loop below.
  if (!names(*sim_, number) || !marksSomething(*sim_, number))
    return false;
  recordAction(false);
  physik::SimulationState &sim = *sim_;
  for (int i = 1; i <= sim.particleCount; ++i)
    if (sim.bonds[i][number] && i != number)
      sim.particles[i].marked = true;
  return true;
}

void Run::cycleAttractionMode() {
  // The modes cycle 0, 1, 2, 0.
  const int mode = (static_cast<int>(sim_->attractionMode) + 1) % 3;
  setAttractionMode(static_cast<physik::AttractionMode>(mode));
}

bool Run::newShellRun(physik::ShellSize size) {
  if (!physik::shellSizeProblem(size).empty())
    return false;
  recordAction(true);
  putShellInPlace(*sim_, size, numbers_);
  views_.cameraFrame = homeCameraFrame(*sim_);
  // A reset goes back to this start while the new run is on show; an undo
  // of it gives the earlier start back with the earlier run.
  shellStarts_.push_back({size, sim_->laws, {}});
  numbers_.resetStart = static_cast<std::int32_t>(shellStarts_.size());
  return true;
}

void Run::setAttractionMode(physik::AttractionMode mode) {
  recordAction(false);
  sim_->attractionMode = mode;
  numbers_.attractionCaption = static_cast<std::int32_t>(mode);
}

std::string Run::setLaws(const physik::ForceLaws &laws) {
  // Refused or unchanged laws return before recordAction, so they leave the history and the
  // revision alone.
  if (const auto invalid = physik::validateLaws(laws))
    return invalid->message;
  if (laws == sim_->laws)
    return {};
  recordAction(false);
  sim_->laws = laws;
  return {};
}

bool Run::setPinned(std::int32_t number, bool pinned) {
  if (!names(*sim_, number))
    return false;
  if (sim_->particles[number].pinned != pinned) {
    recordAction(false);
    sim_->particles[number].pinned = pinned;
  }
  return true;
}

bool Run::togglePin(std::int32_t number) {
  // The check comes first because the particle's pin is read before setPinned makes its own check.
  return names(*sim_, number) &&
         setPinned(number, !sim_->particles[number].pinned);
}

bool Run::beginPull(std::int32_t number, const Vektor::Vector3 &anchor) {
  if (!names(*sim_, number) || !isFinite(anchor))
    return false;
  recordAction(false);
  // Replacing the whole pull is what lets go of an earlier one, with no endPull and no second
  // entry.
  sim_->pull = {true, number, anchor, sim_->particles[number].position};
  return true;
}

void Run::movePull(const Vektor::Vector3 &anchor) {
  // An anchor that has not moved returns early, so holding the pointer still does not discard what
  // lies ahead in the history.
  if (!physik::pulling(*sim_) || !isFinite(anchor) ||
      sim_->pull.anchor == anchor)
    return;
  history_.forgetAhead();
  sim_->pull.anchor = anchor;
  changed();
}

void Run::endPull() {
  if (!sim_->pull.active)
    return;
  history_.forgetAhead();
  sim_->pull = physik::Pull{};
  changed();
}

// ---- Files

std::string Run::save(const std::string &path,
                      const files::ViewSettings &views) {
  std::string error = files::saveStateFile(path, *sim_, views);
  if (error.empty())
    fileOfRunOnShow() = path;
  return error;
}

std::string Run::open(const std::string &path) {
  files::LoadedRun loaded = files::readStateFile(path);
  if (!loaded.ok())
    return loaded.error;
  // Nothing is replaced until the file has been read without error, so a failed open leaves the
  // run as it was.
  replaceState(std::move(loaded.sim));
  views_ = loaded.view;
  startFile_ = path;
  // An opened run is a run started from the file: a reset goes back to it.
  control::takeSnapshot(*sim_, numbers_, startUpState_);
  return {};
}

const std::string &Run::currentFile() const {
  const std::int32_t shellRun = numbers_.resetStart;
  return shellRun > 0 ? shellStarts_[std::size_t(shellRun - 1)].file
                      : startFile_;
}

std::string &Run::fileOfRunOnShow() {
  // The cast is sound because this member is not const, so the string belongs to a Run that may be
  // changed.
  return const_cast<std::string &>(std::as_const(*this).currentFile());
}

// ---- Recorders

std::string Run::startTrajectory(const std::string &path) {
  // An earlier recording ends here even when the new path is then refused.
  if (trajectory_.isOpen())
    trajectory_.close();
  // A trajectory over the run's own state file would destroy it.
  if (!currentFile().empty() &&
      files::identityOf(path) == files::identityOf(currentFile()))
    return files::printable(path) +
           ": is the state file of this run; a trajectory there would replace "
           "it";
  if (std::string error = trajectory_.open(path); !error.empty())
    return error;
  trajectoryRun_ = runOnShow();
  return trajectory_.writeFrame(*sim_) ? std::string() : trajectory_.error();
}

void Run::followRunOnShow() {
  // A new shell run changes the pair from {0, 0} to {0, 1}, and its undo changes it back; a
  // stretch begins both times if a frame was asked for in between.
  if (runOnShow() == trajectoryRun_)
    return;
  trajectory_.beginStretch();
  trajectoryRun_ = runOnShow();
}

std::string Run::recordFrame() {
  if (!trajectory_.isOpen())
    return {};
  followRunOnShow();
  if (sim_->stepCount == trajectory_.lastStep())
    return {};
  return trajectory_.writeFrame(*sim_) ? std::string() : trajectory_.error();
}

std::string Run::followHistory() {
  if (!trajectory_.isOpen())
    return {};
  followRunOnShow();
  // After going back from step 20 to 17, the frames of 18 to 20 are dropped, and recordFrame adds
  // nothing if 17 is then the last one.
  if (!trajectory_.dropFramesAfter(sim_->stepCount))
    // Kept open only when the frames were too old to find.
    return trajectory_.isOpen()
               ? trajectory_.path() +
                     ": the frames after this step are too old to take out; "
                     "the recording goes on after them"
               : trajectory_.error();
  return recordFrame();
}

std::string Run::stopTrajectory() {
  return trajectory_.isOpen() ? trajectory_.close() : std::string();
}

std::string Run::startMovie(const std::string &path,
                            std::int32_t framesPerSecond,
                            Screenshooter &drawer) {
  // The running movie is closed before its recorder is replaced, as the new one may use the same
  // path.
  stopMovie();
  movie_ = std::make_unique<MovieRecorder>(drawer);
  return movie_->open(path, framesPerSecond, *sim_, views_);
}

std::string Run::recordMovieFrame() {
  return recordingMovie() ? movie_->writeFrame(*sim_, views_) : std::string();
}

std::string Run::stopMovie() {
  return recordingMovie() ? movie_->close() : std::string();
}

Row Run::startEnergies(const std::string &path) {
  if (energies_.isOpen())
    energies_.close();
  if (std::string error = energies_.open(path); !error.empty())
    return {Row::failed, std::move(error)};
  return energies_.writeRow(*sim_);
}

Row Run::recordEnergies() {
  return energies_.isOpen() ? energies_.writeRow(*sim_) : Row{};
}

std::string Run::stopEnergies() {
  return energies_.isOpen() ? energies_.close() : std::string();
}

} // namespace run
