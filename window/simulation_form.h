// The program's one window: its controls, the window-level state of the
// mouse and camera gestures, and the handlers that drive the simulation and
// its two views. It owns the state of the simulation, of the 3-D display
// and of the flat view. Each tick it calls the step, then builds and draws
// the view that the "OGL" check box chooses.
#pragma once

#include "control/rate_meter.h"
#include "control/run_clock.h"
#include "control/run_history.h"
#include "control/snapshot.h"
#include "display/frame_overlay.h"
#include "display/gl_basic.h"
#include "display/scene_items.h"
#include "files/view_settings.h"
#include "flatview/flat_view.h"
#include "simulation/host.h"
#include "simulation/state.h"
#include "simulation/time_step.h"
#include "vector/vector3.h"
#include "window/elapsed_time.h"
#include "window/key_commands.h"
#include "window/mouse_codes.h"
#include "window/text_panel.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>

class AxisPicturebox;
class FileActions;
class EnergyPlotWindow;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSettings;
class QTimer;
class ViewPicture;

// The window fields of the mouse and camera gestures.
struct GestureFields {
  // Last mouse position over the view, in pixels: the tick picks there.
  std::int32_t mausX = 0;
  std::int32_t mausY = 0;
  // The particle selected with the mouse; 0 = none.
  std::int32_t selectedParticle = 0;
  // The mouse at the last press on the view or the last orbit or zoom step.
  std::int32_t lastMouseX = 0;
  std::int32_t lastMouseY = 0;
  // Vertical field of view in degrees, which the zoom gesture sets.
  float fieldOfView = 80.0f;
  // The point the camera looks at and orbits.
  Vektor::Vector3 lookTarget{0, 0, 0};
};

class SimulationForm : public QWidget {
  Q_OBJECT

public:
  // `messages` shows the program's messages; it must outlive the window.
  explicit SimulationForm(physik::Messages &messages,
                          QWidget *parent = nullptr);
  ~SimulationForm() override;

  physik::SimulationState &sim() { return *sim_; }
  const physik::SimulationState &sim() const { return *sim_; }
  glBasic::ViewState &gl() { return gl_; }
  ogl::SceneState &scene() { return *scene_; }
  flatview::FlatView &flatView() { return flatView_; }
  const GestureFields &gestures() const { return gestures_; }
  // Whether start-up has run (it runs inside the first show).
  bool loaded() const { return loaded_; }
  // Save, open, trajectory and screenshot, on their keys.
  FileActions &fileActions() { return *fileActions_; }
  // The view, with the picture on show.
  ViewPicture &viewPicture() { return *anzeigePicture; }

  // What a state file keeps of the views.
  files::ViewSettings viewSettings() const;
  // Puts an opened run in place of the running one, with its views. The
  // selection and the pick are cleared; the view shows the new run.
  void replaceRun(std::unique_ptr<physik::SimulationState> sim,
                  const files::ViewSettings &view);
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

  // Sets the attraction mode and shows it on its button.
  void setAttractionMode(physik::AttractionMode mode);
  // The state now becomes the one a reset returns to: the run started or
  // opened, with its seed and mode (the random generator included).
  void keepStartState();

  // Replaces the simulation state whole (a run read back or stepped back
  // to). The window's messages and the state's own random generator stay
  // the state's surroundings.
  void replaceSim(std::unique_ptr<physik::SimulationState> sim);

  // The camera, which always looks at lookTarget; setting it aims the view
  // from the frame's origin with the frame's up direction.
  const Vektor::CoordFrame &camera() const;
  void setCamera(const Vektor::CoordFrame &camera);
  // Sets the field of view (clamped to 10 .. 160 degrees) and the
  // projection with it.
  void setFieldOfView(float degrees);

  // Selects a particle (0: none), as a press on it does.
  void setSelectedParticle(std::int32_t number) {
    gestures_.selectedParticle = number;
  }

  // Whether the "OGL" check box is ticked: the 3-D view is chosen.
  bool threeDChosen() const;

  // One step of the simulation; a step stopped for a value that is not
  // finite shows its message. Draws nothing.
  physik::StepOutcome stepOnce();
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
  void homeView();
  void slower();
  void faster();
  void switchView();
  void toggleHelp();
  void toggleInfo();
  void toggleEnergyPlotWindow();
  void quit();

  // The wall clock the run control reads; it must outlive the window.
  void setTimeSource(const control::TimeSource &time);
  const control::RunClock &clock() const { return clock_; }
  // Simulated seconds per wall second over the last second.
  double realTimeFactor() const {
    return rates_.realTimeFactor(time_->nanoseconds());
  }
  const control::RunHistory &history() const { return history_; }
  const TextPanel &helpPanel() const { return helpPanel_; }
  const TextPanel &infoPanel() const { return infoPanel_; }
  QStringList helpLines() const;
  QStringList infoLines() const;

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

  void createControls();
  void connectHandlers();
  void createKeyActions();
  void startUp();
  void keepStartUp();
  void drawScene();
  void removeParticle(int index);
  // The key table names the handlers.
  friend std::span<const KeyCommand> keyCommands();
  // The file actions, for the key table.
  void saveRun();
  void saveRunAs();
  void openRun();
  void toggleTrajectory();
  void takeScreenshot();

  // One running step, kept in the history; false when it stopped the run.
  bool runningStep();
  // Before a user action changes the simulation state; `whole` false for
  // one that changes only the pending kick, the attraction mode or marks.
  void recordAction(bool whole);
  control::WindowNumbers windowNumbers() const;
  // After the history or a reset put a state back: the numbers the window
  // keeps, the attraction caption, and the view drawn as after a step.
  void showRestored(const control::WindowNumbers &numbers);
  void showAttractionCaption();
  // The chosen view drawn as a running step draws it; `buildInFlatView`
  // builds the scene in the flat view too, so that the pick names the
  // particles of the state now shown.
  void drawAsAfterStep(bool buildInFlatView);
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

  GestureFields gestures_;
  physik::Messages &messages_;
  std::unique_ptr<physik::SimulationState> sim_;
  glBasic::ViewState gl_;
  std::unique_ptr<ogl::SceneState> scene_;
  flatview::FlatView flatView_;
  std::unique_ptr<FileActions> fileActions_;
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
  control::RunHistory history_;
  // The mode the attraction button's caption shows; -1 before the first
  // click, while it shows none.
  std::int32_t attractionCaption_ = -1;

  // Right after start-up, for the reset and the home view.
  control::Snapshot startUpState_;
  Vektor::CoordFrame startUpCamera_{};
  flatview::FlatView startUpFlatView_{};
  float startUpFieldOfView_ = 0;
  double startUpFovY_ = 0;
  double startUpNear_ = 0;
  double startUpFar_ = 0;

  TextPanel helpPanel_{TextPanel::Corner::topLeft};
  TextPanel infoPanel_{TextPanel::Corner::topRight};
  ogl::FrameOverlays frameOverlays_;
  std::int64_t panelsRefreshed_ = 0;
  QSettings *preferences_ = nullptr;
};
