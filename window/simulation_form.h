// The program's one window: a view of a run (run/run.h). It keeps the
// controls, the mouse and camera gestures, the keys, the 3-D view, the flat
// view, the gauge and the panels over them, and the real-time tick; every
// change of the run goes through the run's actions. Each tick it takes the
// steps the clock says are due, then builds and draws the view that the
// "OGL" check box chooses.
#pragma once

#include "control/rate_meter.h"
#include "control/run_clock.h"
#include "display/frame_overlay.h"
#include "display/gl_basic.h"
#include "display/renderer_memory.h"
#include "display/scene_items.h"
#include "files/view_settings.h"
#include "flatview/flat_view.h"
#include "run/run.h"
#include "run/start.h"
#include "simulation/host.h"
#include "simulation/state.h"
#include "simulation/time_step.h"
#include "vector/vector3.h"
#include "view/start_view.h"
#include "window/elapsed_time.h"
#include "window/key_commands.h"
#include "window/mouse_codes.h"
#include "window/text_panel.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>

class AxisPicturebox;
class FileActions;
class EnergyPlotWindow;
class ParametersWindow;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSettings;
class QTimer;
class ViewPicture;
class ViewMovie;

// The window fields of the mouse and camera gestures.
struct GestureFields {
  // Last mouse position over the view, in pixels: the tick picks there.
  std::int32_t mausX = 0;
  std::int32_t mausY = 0;
  // The mouse at the last press on the view or the last orbit or zoom step.
  std::int32_t lastMouseX = 0;
  std::int32_t lastMouseY = 0;
  // Vertical field of view in degrees, which the zoom gesture sets.
  float fieldOfView = view::startUpFieldOfView;
  // The point the camera looks at and orbits.
  Vektor::Vector3 lookTarget = view::lookTarget;
  // A Ctrl + left drag of this window holds the run's pull.
  bool pulling = false;
};

class SimulationForm : public QWidget {
  Q_OBJECT

public:
  // `messages` shows the program's messages; it must outlive the window.
  explicit SimulationForm(physik::Messages &messages,
                          QWidget *parent = nullptr);
  ~SimulationForm() override;

  // The run this window shows and drives.
  run::Run &run() { return run_; }
  const run::Run &run() const { return run_; }
  const physik::SimulationState &sim() const { return run_.state(); }
  glBasic::ViewState &gl() { return gl_; }
  const ogl::Scene &scene() const { return *scene_; }
  const flatview::FlatView &flatView() const { return flatView_; }
  const GestureFields &gestures() const { return gestures_; }
  // Whether start-up has run (it runs inside the first show).
  bool loaded() const { return loaded_; }
  // Save, open, trajectory and screenshot, on their keys.
  FileActions &fileActions() { return *fileActions_; }
  // The view, with the picture on show.
  ViewPicture &viewPicture() { return *anzeigePicture; }
  // The movie of the 3-D view, on its key.
  ViewMovie &viewMovie() { return *viewMovie_; }

  // What a state file keeps of the views.
  files::ViewSettings viewSettings() const;
  // The start the command line asked for, read and checked before the
  // window opened: the run takes it, and the views show it.
  void applyStart(run::Start start);
  // After the run opened a state file: its views, and the new run shown at
  // once, also while paused.
  void showOpenedRun();
  // Where the user's preferences (the colour scheme) are read from now and
  // kept from now on; it must outlive the window. Without it nothing is read
  // or kept.
  void usePreferences(QSettings &settings);
  // The 3-D view's colours, shown at once.
  void setColourScheme(ogl::ColourScheme scheme);
  ogl::ColourScheme colourScheme() const { return scene_->colourScheme; }
  QString colourSchemeName() const;
  // The next scheme, on its key.
  void cycleColourScheme();

  // The camera, which always looks at lookTarget; setting it aims the view
  // from the frame's origin with the frame's up direction.
  const Vektor::CoordFrame &camera() const;
  void setCamera(const Vektor::CoordFrame &camera);
  // Sets the field of view (clamped to 10 .. 160 degrees) and the
  // projection with it.
  void setFieldOfView(float degrees);

  // Selects a particle (0: none), as a press on it does.
  void setSelectedParticle(std::int32_t number) { run_.select(number); }

  // Whether the "OGL" check box is ticked: the 3-D view is chosen.
  bool threeDChosen() const;

  // One running step of the run; a step stopped for a value that is not
  // finite shows its message. Draws nothing.
  physik::StepOutcome stepOnce();
  // Tells of a step that stopped the run.
  physik::StepOutcome reportedStep(physik::StepOutcome outcome);
  // Draws the chosen view after a step with the given outcome: the 3-D view
  // whenever it is chosen, the flat view only after a running step, and
  // nothing after a step that was stopped.
  void drawChosenView(physik::StepOutcome outcome);
  // The pick at the last mouse position over the view, which the next scene
  // build and the mouse handlers use.
  void pickUnderPointer();
  // Draws the axis gauge from the flat view's frame (also while hidden).
  void drawGauge();
  // What the timer runs every 10 ms: the steps that are due, then draw,
  // pick, gauge.
  void tick();

  // Run control, reached by the keys of window/key_table.cpp.
  void stepForward();
  void stepBack();
  void undo();
  void redo();
  void reset();
  // The start-up camera and projection; a shell of the family is framed
  // whole (run::homeCameraFrame), so the start-up assembly keeps the
  // start-up camera exactly.
  void homeView();
  // N: asks for a shell size (the chooser of window/shell_chooser.h) and
  // starts a new run from it.
  void chooseShell();
  // What chooseShell asks; none = cancelled. Tests put their answer here.
  using ShellAsker = std::function<std::optional<physik::ShellSize>()>;
  void setShellAsker(ShellAsker asker) { askShell_ = std::move(asker); }
  // A new run from the shell of `size` as one undoable action of the run,
  // shown at once and framed as Home frames it. Returns false (nothing
  // done) for a size that does not fit.
  bool newShellRun(physik::ShellSize size);
  void slower();
  void faster();
  void switchView();
  void toggleHelp();
  void toggleInfo();
  void toggleEnergyPlotWindow();
  void toggleParametersWindow();
  // Pins the particle under the pointer in the 3-D view, or unpins it.
  void togglePinUnderPointer();
  void quit();

  // The wall clock the run control reads; it must outlive the window.
  void setTimeSource(const control::TimeSource &time);
  const control::RunClock &clock() const { return clock_; }
  // Simulated seconds per wall second over the last second.
  double realTimeFactor() const {
    return rates_.realTimeFactor(time_->nanoseconds());
  }
  const control::RunHistory &history() const { return run_.history(); }
  const TextPanel &helpPanel() const { return helpPanel_; }
  const TextPanel &infoPanel() const { return infoPanel_; }
  QStringList helpLines() const;
  QStringList infoLines() const;
  // The information panel's lines of the pins and the pull; none without.
  QStringList pinAndPullLines() const;

protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  // With unsaved changes or a recording, asks first (see FileActions).
  void closeEvent(QCloseEvent *event) override;

private:
  // Handlers, named after the control and the event.
  void Form_Load();
  void Form_Resize();
  void timer_Timer();
  void pauseButton_Click();
  void tiltButton_Click();
  void attractionButton_Click();
  void Command1_Click();
  void Command2_Click();
  void OGLcheckbox_Click();
  // Mouse gestures; x and y are pixels of the drawing area.
  void anzeigePicture_MouseDown(MouseButtons button, ModifierKeys shift,
                                float x, float y);
  void anzeigePicture_MouseMove(MouseButtons button, ModifierKeys shift,
                                float x, float y);
  void anzeigePicture_MouseUp(MouseButtons button, ModifierKeys shift, float x,
                              float y);
  void AxisPicturebox_MouseMove(MouseButtons button, ModifierKeys shift,
                                float x, float y);
  // Ctrl + left press on a particle in the 3-D view: the pull begins, its
  // anchor under the pointer. Returns whether it began.
  bool beginPullAt(float x, float y);
  // The anchor follows the pointer, at the depth the pull began at.
  void movePullTo(float x, float y);
  // The drag is over (released, or a box took the mouse): the run lets go.
  void letGoOfPull();
  // Ends the run's pull, whoever began it, and the drag if one holds it.
  void endPull();
  // Ctrl + right press and the pin key; returns whether a particle was
  // under the pointer in the 3-D view.
  bool pinUnderPointer();

  void createControls();
  void connectHandlers();
  void createKeyActions();
  // A line of the key table as a shortcut of `window`.
  void addKeyAction(QWidget &window, const KeyCommand &command);
  // The key table's lines for `keys` as shortcuts of `window` too (another
  // top-level window), winning over its text boxes.
  void addKeysTo(QWidget &window, std::initializer_list<std::string_view> keys);
  void createParametersWindow();
  void startUp();
  void keepStartUp();
  void drawScene();
  // After the run removed particle `removed` of `countBefore`: the scene's
  // and the flat view's points keep naming their particles.
  void followRemoval(std::int32_t removed, std::int32_t countBefore);
  // The key table names the handlers.
  friend std::span<const KeyCommand> keyCommands();
  // The file actions, for the key table.
  void saveRun();
  void saveRunAs();
  void openRun();
  void toggleTrajectory();
  void takeScreenshot();
  void toggleMovie();

  // One running step, kept in the history; false when it stopped the run.
  bool runningStep();
  // The title marks the run unsaved when it changed since `revision`.
  void noteChangeSince(std::uint64_t revision);
  // After the history or a reset put a state back: the attraction caption,
  // and the view drawn as after a step.
  void showRestored();
  void showAttractionCaption();
  // The chosen view drawn as a running step draws it; `buildInFlatView`
  // builds the scene in the flat view too, so that the pick names the
  // particles of the state now shown.
  void drawAsAfterStep(bool buildInFlatView);
  // The plot's sample of the state now, once per change of the run (the
  // energies are formed once per state); another run on show starts it
  // over.
  void followInPlot();
  // Lays the shown panels out again and hands them to both views.
  void refreshPanels(bool now);
  std::uint64_t framebufferState() const;

  // Controls.
  QPushButton *tiltButton;
  QPushButton *clearButton;
  QCheckBox *clsCheckbox;
  QPushButton *pauseButton;
  QPushButton *Command1;
  QPushButton *Command2;
  QCheckBox *OGLcheckbox;
  QPushButton *attractionButton;
  QLineEdit *StatusText;
  ViewPicture *anzeigePicture;
  ::AxisPicturebox *AxisPicturebox;
  QTimer *timer;
  // The energy plot, its own window (F3).
  EnergyPlotWindow *energyPlot;
  // The physical parameters, their own window (F4).
  ParametersWindow *parametersWindow;

  GestureFields gestures_;
  physik::Messages &messages_;
  run::Run run_;
  // The run on show at the plot's newest sample, and the run's revision
  // then; plotIsCurrent_ while that sample is of the state now.
  run::Run::RunOnShow plottedRun_;
  std::uint64_t plottedRevision_ = 0;
  bool plotIsCurrent_ = false;
  glBasic::ViewState gl_;
  std::unique_ptr<ogl::Scene> scene_;
  std::unique_ptr<ogl::RendererMemory> renderer_;
  flatview::FlatView flatView_;
  std::unique_ptr<FileActions> fileActions_;
  std::unique_ptr<ViewMovie> viewMovie_;
  bool loaded_ = false;
  bool shown_ = false;

  // Run control.
  ElapsedTime ownTime_;
  const control::TimeSource *time_ = &ownTime_;
  control::RunClock clock_{ownTime_};
  // The next running tick starts counting afresh (after a modal box or a
  // held mouse button; a resumed run restarts the clock at once).
  bool clockStale_ = false;
  control::RateMeter rates_;

  // The views right after start-up, for the reset and the home view.
  Vektor::CoordFrame startUpCamera_{};
  flatview::FlatView startUpFlatView_{};

  TextPanel helpPanel_{TextPanel::Corner::topLeft};
  TextPanel infoPanel_{TextPanel::Corner::topRight};
  ogl::FrameOverlays frameOverlays_;
  std::int64_t panelsRefreshed_ = 0;
  QSettings *preferences_ = nullptr;
  ShellAsker askShell_;

  // Tests and benchmarks set the views up through it.
  friend struct FormInternals;
};
