// One run of the simulation and everything that can be done to it. The
// window, the headless run and scripts all drive a Run; none of them
// changes the state any other way. No toolkit, no GL.
//
// A Run owns
// - the simulation state (read it with state()),
// - the history of the last steps and actions (step back, undo, redo),
// - the start-up snapshot that reset goes back to,
// - the numbers a view holds about the state that the history gives back
//   with it: the selected particle, the particle under the pointer and the
//   attraction mode last chosen,
// - the state file last saved or opened, and the recorders (trajectory,
//   energies, movie).
//
// Each action is one member function, and records itself in the history
// there, whoever calls it. Nothing here shows a message: a step that stops
// says so in its outcome, a file operation returns what went wrong (empty
// when it worked), and the caller tells the user. The clock is not the
// run's: whoever owns the time calls step() when a step is due.
//
// A view learns of changes by polling revision(), which every change of the
// state (a step, an action, a file opened, a history move) counts up, and
// by what the actions return.
#pragma once

#include "control/run_history.h"
#include "control/snapshot.h"
#include "files/trajectory.h"
#include "files/view_settings.h"
#include "run/energy_recorder.h"
#include "run/movie_recorder.h"
#include "run/start.h"
#include "simulation/host.h"
#include "simulation/state.h"
#include "simulation/time_step.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace run {

// What a step forward did.
enum class Forward {
  // Running, or nothing to do: nothing changed.
  nothing,
  // The next step of the history was put back.
  restored,
  // A new step was taken.
  stepped,
  // The new step would not have been finite: nothing moved.
  stopped,
};

class Run {
public:
  // Starts with the start-up assembly. The state shows its messages (of the
  // build, of the scene) in `messages`, which must outlive the run.
  explicit Run(physik::Messages &messages);
  Run(const Run &) = delete;
  Run &operator=(const Run &) = delete;

  // ---- Reading the run

  const physik::SimulationState &state() const { return *sim_; }
  // For setting a state up directly (tests, scripts): what is changed here
  // is no action, and the history does not know of it.
  physik::SimulationState &editState() { return *sim_; }
  const control::RunHistory &history() const { return history_; }
  // The views as the run was started or opened with them; a view keeps its
  // own from there on.
  const files::ViewSettings &views() const { return views_; }
  // The held numbers, as the history keeps them.
  const control::WindowNumbers &numbers() const { return numbers_; }
  // The particle selected by a view; 0 = none.
  std::int32_t selectedParticle() const { return numbers_.selectedParticle; }
  // The particle under the pointer, as the last pick found it; 0 = none.
  std::int32_t pointedParticle() const { return numbers_.pickedName; }
  // The attraction mode last chosen (-1 while none has been: at start-up).
  std::int32_t chosenAttractionMode() const {
    return numbers_.attractionCaption;
  }
  // Counts up with every change of the state.
  std::uint64_t revision() const { return revision_; }
  // Which run is on show: changes when another run takes the running one's
  // place (a file opened, a new run from a shell size, or an undo or redo
  // across one), and is the same again when the history gives a run back.
  struct RunOnShow {
    std::uint64_t opened = 0;
    std::int32_t shellRun = 0;
    bool operator==(const RunOnShow &) const = default;
  };
  RunOnShow runOnShow() const { return {runsOpened_, numbers_.resetStart}; }

  // ---- Where the run starts

  // Puts the start in place of the running run: a state file's run (the
  // history is cleared, the held numbers name nothing, the file becomes the
  // current one) or a shell, then the parameters, the seed and the mode. The
  // result is what a reset returns to (the random generator included).
  // Returns what is wrong with the file or the parameters, changing
  // nothing.
  std::string start(const StartOptions &options);
  // The same with a start read before (readStart); one with an error
  // changes nothing.
  void begin(Start start);

  // ---- Steps and the history

  // One running step, whatever the pause says (which it leaves as it was,
  // unless the step stopped the run); kept in the history.
  physik::StepOutcome step();
  // Paused: the next step of the history, or a new step. Running: nothing.
  Forward stepForward();
  // Paused: back through the newest step (and the actions after it).
  bool stepBack();
  // Back to just before the newest action, or forward through it again.
  bool undo();
  bool redo();
  // The start-up state again, paused, with the history cleared: the start
  // the run was begun or opened with, or, while a new run made from a shell
  // size is on show, that shell as it was built then.
  void reset();
  void togglePause();

  // ---- Actions on the state; each is one entry in the history

  // A random kick of every particle at the next running step; a kick
  // already due changes nothing.
  void kick();
  // Springs between the particles 10 to 45 apart.
  void joinByDistance();
  // Removes a particle drawn from the random source; returns its number,
  // 0 when there was none to remove.
  std::int32_t removeRandomParticle();
  // Removes particle `number`; the held numbers follow the renumbering.
  // Returns false (nothing done) when it names no live particle.
  bool removeParticle(std::int32_t number);
  // Marks the spring partners of particle `number`; returns whether any was
  // not marked yet (only then is it an action).
  bool markPartners(std::int32_t number);
  // 0, 1, 2, 0, ...
  void cycleAttractionMode();
  // A new run: the shell of `size` (as a start with that size builds it)
  // in place of the running assembly, paused, as one action, with the views'
  // camera framing it; the physical parameters stay as they are. Returns false
  // (nothing done) for a size that does not fit.
  bool newShellRun(physik::ShellSize size);
  void setAttractionMode(physik::AttractionMode mode);
  // The physical parameters the next step runs with. A set that cannot run
  // (physik::validateLaws) changes nothing and returns the one-line reason;
  // otherwise "" (the same laws again are no action).
  std::string setLaws(const physik::ForceLaws &laws);
  // Pins or unpins particle `number` (see physik::Particle::pinned); an
  // action only when it changes the pin. Returns false (nothing done) when
  // it names no live particle.
  bool setPinned(std::int32_t number, bool pinned);
  bool togglePin(std::int32_t number);

  // ---- The pull: one drag, from its begin through its moves to its end,
  // is one action in the history; the history's steps keep the anchor
  // each step pulled toward, so going back and forth through a drag is
  // exact. Moving or ending the pull forgets what was ahead in the history.

  // Starts pulling particle `number` toward `anchor` (a pull already on is
  // let go first, within the same action). Returns false (nothing done)
  // when it names no live particle or the anchor is not finite.
  bool beginPull(std::int32_t number, const Vektor::Vector3 &anchor);
  // The running pull's new anchor; nothing without a pull or for an anchor
  // that is not finite.
  void movePull(const Vektor::Vector3 &anchor);
  // Lets go; nothing without a pull.
  void endPull();
  // The actions between these are one entry in the history (one mouse
  // press). One that changes the shape of the assembly comes first.
  void beginActionGroup();
  void endActionGroup();

  // ---- The held numbers (not actions)

  void select(std::int32_t particle) { numbers_.selectedParticle = particle; }
  void point(std::int32_t particle) { numbers_.pickedName = particle; }

  // ---- Files

  // Saves the run with the given views (atomically); the file becomes the
  // current one.
  std::string save(const std::string &path, const files::ViewSettings &views);
  std::string save(const std::string &path) { return save(path, views_); }
  // Opens a state file in place of the running run, as start() does.
  std::string open(const std::string &path);
  // The file the run on show was last saved to or opened from; empty
  // before. A new shell run has none of its own until it is saved, so that
  // a save does not put it in the place of the file of the run before it;
  // an undo of it gives that run its file back.
  const std::string &currentFile() const;

  // ---- Recorders

  // A trajectory: the state now is its first frame. The run's own state
  // file is refused.
  std::string startTrajectory(const std::string &path);
  // A frame of the state when it has stepped since the last frame: after
  // every running step, the trajectory is the run's timeline. A failed write
  // closes the trajectory.
  std::string recordFrame();
  // After the history put another state back (step back or forward, undo,
  // redo, reset): the frames after its step are taken out again, and a step
  // not yet in the file gets its frame. Another run on show (a file opened,
  // a new run from a shell size, or the run before it given back) goes on
  // in the same file from its step as a stretch of its own: the frames
  // before stay as they are.
  std::string followHistory();
  std::string stopTrajectory();
  bool recordingTrajectory() const { return trajectory_.isOpen(); }
  // The trajectory's file while it is recorded.
  const std::string &trajectoryFile() const { return trajectory_.path(); }

  // The energies as CSV: the state now is the first row. A row of
  // energies beyond the range of a float is not written (Row::beyondFloat;
  // see run/csv_file.h); the file stays open.
  Row startEnergies(const std::string &path);
  // One row of the state now.
  Row recordEnergies();
  std::string stopEnergies();
  bool recordingEnergies() const { return energies_.isOpen(); }

  // A movie of the 3-D view as `drawer` draws it with the run's views (see
  // run/movie_recorder.h); `drawer` must outlive the movie. The state now
  // is its first frame.
  std::string startMovie(const std::string &path, std::int32_t framesPerSecond,
                         Screenshooter &drawer);
  // A frame of the state now. A failed frame closes the movie.
  std::string recordMovieFrame();
  std::string stopMovie();
  bool recordingMovie() const { return movie_ && movie_->isOpen(); }

private:
  void replaceState(std::unique_ptr<physik::SimulationState> sim);
  // Removes a live particle; the held numbers follow.
  void removeKeepingNumbers(std::int32_t number);
  // Just before an action changes the state; `whole` false for one that
  // changes only the pending kick, the attraction mode, marks or laws.
  void recordAction(bool whole);
  void changed() { ++revision_; }
  // Another run on show than at the trajectory's last frame: a stretch of
  // its own begins.
  void followRunOnShow();

  physik::Messages &messages_;
  std::unique_ptr<physik::SimulationState> sim_;
  control::RunHistory history_;
  control::WindowNumbers numbers_;
  control::Snapshot startUpState_;
  // The starts of the new runs made from a shell size since the run's own
  // start; numbers_.resetStart names the one on show. Each is what such a
  // run starts from: the shell as built, with the laws it was made with.
  struct ShellStart {
    physik::ShellSize size;
    physik::ForceLaws laws;
    // The file this run was last saved to.
    std::string file;
  };
  std::vector<ShellStart> shellStarts_;
  // Counts the runs put in place of the running one by a start or a file.
  std::uint64_t runsOpened_ = 0;
  files::ViewSettings views_;
  // The file of the run from the start or the file opened.
  std::string startFile_;
  std::string &fileOfRunOnShow();
  files::TrajectoryWriter trajectory_;
  // The run on show at the trajectory's last frame.
  RunOnShow trajectoryRun_;
  EnergyRecorder energies_;
  std::unique_ptr<MovieRecorder> movie_;
  // Inside an action group, and whether its entry was recorded.
  bool inGroup_ = false;
  bool groupRecorded_ = false;
  std::uint64_t revision_ = 0;
};

} // namespace run
