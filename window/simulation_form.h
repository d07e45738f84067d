// The program's one window: its controls, the window-level state of the
// mouse and camera gestures, and the handlers that drive the simulation and
// its two views. It owns the state of the simulation and of the 3-D display
// and hands itself to the simulation as the views a step redraws.
#pragma once

#include "display/gl_basic.h"
#include "display/scene_items.h"
#include "simulation/host.h"
#include "simulation/state.h"
#include "vector/vector3.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class AxisPicturebox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;
class ViewPicture;

class SimulationForm : public QWidget, public physik::Views {
  Q_OBJECT

public:
  // `messages` shows the program's messages; it must outlive the window.
  explicit SimulationForm(physik::Messages &messages,
                          QWidget *parent = nullptr);

  physik::SimulationState &sim() { return *sim_; }
  glBasic::ViewState &gl() { return gl_; }
  ogl::SceneState &scene() { return *scene_; }
  // Whether start-up has run (it runs inside the first show).
  bool loaded() const { return loaded_; }

  // physik::Views
  int oglCheckboxValue() const override;
  void drawScene() override;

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
  // Mouse gestures; button and shift carry the codes of
  // window/mouse_codes.h, x and y are pixels of the drawing area.
  void anzeigePicture_MouseDown(int button, int shift, float x, float y);
  void anzeigePicture_MouseMove(int button, int shift, float x, float y);
  void anzeigePicture_MouseUp(int button, int shift, float x, float y);
  void AxisPicturebox_MouseMove(int button, int shift, float x, float y);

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

  // Window fields.
  std::int32_t mausX = 0;
  std::int32_t mausY = 0;
  std::int16_t selectedParticle = 0;
  std::int32_t lastMouseX = 0;
  std::int32_t lastMouseY = 0;
  float fieldOfView = 80.0f;
  Vektor::Vector3 lookTarget{0, 0, 0};

protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void createControls();
  void connectHandlers();
  void startUp();

  physik::Messages &messages_;
  std::unique_ptr<physik::SimulationState> sim_;
  glBasic::ViewState gl_;
  std::unique_ptr<ogl::SceneState> scene_;
  bool loaded_ = false;
  bool shown_ = false;
};
