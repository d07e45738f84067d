#include "window/simulation_form.h"

#include "display/camera_moves.h"
#include "display/draw_items.h"
#include "display/pick.h"
#include "display/render_state.h"
#include "display/scene_build.h"
#include "files/view_settings.h"
#include "flatview/flat_view.h"
#include "simulation/nearest.h"
#include "simulation/time_step.h"
#include "view/start_view.h"
#include "window/axis_picturebox.h"
#include "window/energy_plot_window.h"
#include "window/file_actions.h"
#include "window/parameters_window.h"
#include "window/particle_removal.h"
#include "window/shortcuts_first.h"
#include "window/view_movie.h"
#include "window/view_picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QString>
#include <QTimer>

#include <utility>

namespace {

// The controls are laid out in window units of 1/15 pixel.
constexpr double unitsPerPixel = 15;
// The view's smallest size, in window units (10 pixels).
constexpr std::int32_t smallestViewUnits = 150;

int toPixels(double units) {
  return static_cast<int>(physik::nearest(units / unitsPerPixel));
}

std::int32_t maxOf(std::int32_t a, std::int32_t b) { return a >= b ? a : b; }

} // namespace

SimulationForm::SimulationForm(physik::Messages &messages, QWidget *parent)
    : QWidget(parent), messages_(messages), run_(messages),
      scene_(std::make_unique<ogl::Scene>()),
      renderer_(std::make_unique<ogl::RendererMemory>()),
      viewMovie_(std::make_unique<ViewMovie>(*this, messages)) {
  setWindowTitle(QStringLiteral("Form1"));
  resize(1047, 707);
  createControls();
  fileActions_ = std::make_unique<FileActions>(
      run_, messages_, *this, *anzeigePicture, gl_,
      FileActions::Views{[this] { return viewSettings(); },
                         [this] { showOpenedRun(); }});
  connectHandlers();
  createKeyActions();
  scene_->overlays = &frameOverlays_;
  energyPlot = new EnergyPlotWindow(this, messages_);
  addEnergyPlotCloseKey(*energyPlot);
  createParametersWindow();
}

SimulationForm::~SimulationForm() = default;

void SimulationForm::createControls() {
  auto button = [this](const char *name, const QString &caption, int x, int y,
                       int w, int h) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    return b;
  };
  auto checkbox = [this](const char *name, const QString &caption, int x, int y,
                         int w, int h) {
    auto *c = new QCheckBox(caption, this);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(x, y, w, h);
    c->setCheckState(Qt::Checked);
    return c;
  };

  tiltButton = button("tiltButton", QStringLiteral("Tilt"), 8, 8, 57, 17);
  clearButton = button("clearButton", QStringLiteral("clear"), 72, 8, 57, 17);
  clsCheckbox = checkbox("clsCheckbox", QStringLiteral("CLS"), 144, 8, 57, 17);
  pauseButton = button("pauseButton", QStringLiteral("Pause"), 208, 8, 81, 17);
  Command1 = button("Command1", QStringLiteral("Command1"), 312, 8, 81, 17);
  Command2 =
      button("Command2", QString::fromUtf8("l\u00f6schen"), 400, 8, 81, 17);
  OGLcheckbox = checkbox("OGLcheckbox", QStringLiteral("OGL"), 488, 8, 81, 25);
  attractionButton = button(
      "attractionButton", QStringLiteral("toggle attraction"), 544, 8, 121, 25);
  StatusText = new QLineEdit(this);
  StatusText->setObjectName(QStringLiteral("StatusText"));
  StatusText->setGeometry(696, 8, 185, 25);
  // The read-out takes no shortcut key as text.
  StatusText->installEventFilter(new ShortcutsFirst(*this));

  anzeigePicture = new ViewPicture(this);
  anzeigePicture->setObjectName(QStringLiteral("anzeigePicture"));
  anzeigePicture->setGeometry(8, 40, 425, 305);
  // A click on either view takes the keyboard focus from a text box, so
  // that the keys go to the window's shortcuts again.
  anzeigePicture->setFocusPolicy(Qt::ClickFocus);

  // Created after the view, so it lies over the view's lower left corner.
  AxisPicturebox = new ::AxisPicturebox(this);
  AxisPicturebox->setObjectName(QStringLiteral("AxisPicturebox"));
  AxisPicturebox->setGeometry(8, 288, 97, 89);
  AxisPicturebox->setFocusPolicy(Qt::ClickFocus);
  AxisPicturebox->hide();
  AxisPicturebox->raise();

  timer = new QTimer(this);
  timer->setObjectName(QStringLiteral("timer"));
  // A coarse timer may stretch the 10 ms to the next 5 % slot or more.
  timer->setTimerType(Qt::PreciseTimer);
  timer->setInterval(10);
}

void SimulationForm::connectHandlers() {
  connect(tiltButton, &QPushButton::clicked, this,
          &SimulationForm::tiltButton_Click);
  connect(pauseButton, &QPushButton::clicked, this,
          &SimulationForm::pauseButton_Click);
  connect(Command1, &QPushButton::clicked, this,
          &SimulationForm::Command1_Click);
  connect(Command2, &QPushButton::clicked, this,
          &SimulationForm::Command2_Click);
  connect(attractionButton, &QPushButton::clicked, this,
          &SimulationForm::attractionButton_Click);
  // Every change of the value counts, also one made by the program.
  connect(OGLcheckbox, &QCheckBox::stateChanged, this,
          &SimulationForm::OGLcheckbox_Click);
  connect(timer, &QTimer::timeout, this, &SimulationForm::timer_Timer);

  anzeigePicture->setMouseDownHandler(
      [this](MouseButtons b, ModifierKeys s, float x, float y) {
        anzeigePicture_MouseDown(b, s, x, y);
      });
  anzeigePicture->setMouseMoveHandler(
      [this](MouseButtons b, ModifierKeys s, float x, float y) {
        anzeigePicture_MouseMove(b, s, x, y);
      });
  anzeigePicture->setMouseUpHandler(
      [this](MouseButtons b, ModifierKeys s, float x, float y) {
        anzeigePicture_MouseUp(b, s, x, y);
      });
  AxisPicturebox->setMouseMoveHandler(
      [this](MouseButtons b, ModifierKeys s, float x, float y) {
        AxisPicturebox_MouseMove(b, s, x, y);
      });

  anzeigePicture->setOverPainter([this](QPainter &painter, QPoint origin) {
    helpPanel_.paint(painter, origin);
    infoPanel_.paint(painter, origin);
  });

  GlView &glView = anzeigePicture->glView();
  // The GL context exists only once the view is first shown: start-up runs
  // from there.
  glView.setInitializeHook([this] { startUp(); });
  glView.setRepaintHook(
      [this] { ogl::repaintFrame(*scene_, *renderer_, gl_); });
}

void SimulationForm::startUp() {
  if (loaded_)
    return;
  Form_Load();
  keepStartUp();
  loaded_ = true;
}

void SimulationForm::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (shown_)
    return;
  shown_ = true;
  // Start-up has normally run by now, from the view's GL initialisation;
  // when that never came, it runs here without a context.
  startUp();
  Form_Resize();
  timer->start();
}

void SimulationForm::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (loaded_)
    Form_Resize();
}

// Only a tick chooses the 3-D view; a cleared or grey box chooses the flat
// view.
bool SimulationForm::threeDChosen() const {
  return OGLcheckbox->checkState() == Qt::Checked;
}

void SimulationForm::drawScene() {
  ogl::buildScene(*scene_, gl_.cameraFrame, run_.state(),
                  run_.pointedParticle());
  if (ogl::renderScene(*scene_, *renderer_, gl_))
    viewMovie_->frameDrawn();
}

const Vektor::CoordFrame &SimulationForm::camera() const {
  return gl_.cameraFrame;
}

void SimulationForm::setCamera(const Vektor::CoordFrame &camera) {
  gl_.cameraFrame = camera;
  glBasic::lookAt(gl_, camera.origin, gestures_.lookTarget, camera.ey);
}

void SimulationForm::setFieldOfView(float degrees) {
  gestures_.fieldOfView = glBasic::clampedFieldOfView(degrees);
  glBasic::setProjection(gl_, gestures_.fieldOfView, glBasic::zoomNear,
                         glBasic::zoomFar);
}

void SimulationForm::followInPlot() {
  if (!energyPlot->following()) {
    plotIsCurrent_ = false;
    return;
  }
  if (run_.runOnShow() != plottedRun_) {
    plottedRun_ = run_.runOnShow();
    energyPlot->startOver();
  } else if (plotIsCurrent_ && run_.revision() == plottedRevision_) {
    // The energies of this state are the newest sample already.
    return;
  }
  plottedRevision_ = run_.revision();
  plotIsCurrent_ = true;
  energyPlot->follow(run_.state());
}

physik::StepOutcome SimulationForm::stepOnce() {
  // A change since the last sample (a removal or a mark while running) is
  // the sample of this step before the step, as a paused tick would take.
  followInPlot();
  const physik::StepOutcome outcome = run_.step();
  // The plot takes a sample of every step, not only of the tick's last.
  if (outcome == physik::StepOutcome::stepped)
    followInPlot();
  return reportedStep(outcome);
}

physik::StepOutcome SimulationForm::reportedStep(physik::StepOutcome outcome) {
  // The view keeps the last good frame.
  if (outcome == physik::StepOutcome::stoppedNonFinite)
    messages_.showMessage(physik::nonFiniteStopMessage);
  return outcome;
}

void SimulationForm::drawChosenView(physik::StepOutcome outcome) {
  if (outcome == physik::StepOutcome::stoppedNonFinite)
    return;
  if (threeDChosen())
    drawScene();
  else if (outcome == physik::StepOutcome::stepped &&
           flatView_.flatPicture != nullptr)
    flatview::drawFlatView(flatView_, run_.state(), *flatView_.flatPicture);
}

// The run was built with the window; its views start here, once the GL
// context exists.
void SimulationForm::Form_Load() {
  const Vektor::CoordFrame &unitFrame = run_.state().unitFrame;
  const glBasic::GlTarget target =
      glBasic::makeGlTarget(anzeigePicture->glView());
  glBasic::initGl(gl_, target, messages_);
  ogl::initScene(*scene_, *renderer_, gl_);

  gl_.cameraFrame = view::startUpCameraFrame(unitFrame);
  // The field of view the projection starts with, so that the first zoom
  // step goes one degree from what the user sees.
  gestures_.fieldOfView = view::startUpFieldOfView;
  glBasic::lookAt(gl_, gl_.cameraFrame.origin, view::lookTarget,
                  gl_.cameraFrame.ey);

  flatview::initFlatView(flatView_, unitFrame, &anzeigePicture->flatPicture());
  drawScene();
}

void SimulationForm::Form_Resize() {
  // Worked out in 32 bits, so that no window is too large for it.
  const double left = anzeigePicture->x() * unitsPerPixel;
  const double top = anzeigePicture->y() * unitsPerPixel;
  const auto w = static_cast<std::int32_t>(
      physik::nearest(width() * unitsPerPixel - 1.2 * left));
  const auto h = static_cast<std::int32_t>(
      physik::nearest(height() * unitsPerPixel - 1.2 * top));
  anzeigePicture->resize(toPixels(maxOf(w, smallestViewUnits)),
                         toPixels(maxOf(h, smallestViewUnits)));

  const double innerWidth = anzeigePicture->innerWidth();
  const double innerHeight = anzeigePicture->innerHeight();
  flatView_.flatCentreY =
      static_cast<std::int32_t>(physik::nearest(0.5 * innerHeight));
  flatView_.flatCentreX =
      static_cast<std::int32_t>(physik::nearest(0.5 * innerWidth));
  glBasic::resizeViewport(
      gl_, 0, 0, static_cast<std::int32_t>(physik::nearest(innerWidth)),
      static_cast<std::int32_t>(physik::nearest(innerHeight)));
  refreshPanels(true);
}

void SimulationForm::timer_Timer() { tick(); }

void SimulationForm::tick() {
  // A modal window (a message box, a file dialog, the shell chooser) holds
  // the ticks until it is closed: its event loop would otherwise run them
  // inside the handler that showed it (Qt itself only keeps a timer from firing
  // inside its own timeout). The time it stays open is not caught up. The
  // window takes the mouse, and a pull's release would never reach the view:
  // the pull ends.
  if (QApplication::activeModalWidget() != nullptr) {
    clockStale_ = true;
    letGoOfPull();
    return;
  }
  // Put the picture on show that this tick draws into.
  const bool threeD = threeDChosen();
  anzeigePicture->showGlView(threeD);
  const std::uint64_t framebufferBefore = framebufferState();

  // Running, the clock says how many steps are due; they are drawn once,
  // as after one step: a tick with a good step draws as a running step, one
  // whose only step stopped draws nothing, one without steps as paused.
  int steps = 0;
  int goodSteps = 0;
  if (!run_.state().paused) {
    if (clockStale_)
      clock_.restart();
    clockStale_ = false;
    steps = control::takeDueSteps(clock_, [&] {
      const bool goOn = runningStep();
      goodSteps += goOn;
      return goOn;
    });
  }
  const physik::StepOutcome outcome =
      goodSteps > 0 ? physik::StepOutcome::stepped
      : steps > 0   ? physik::StepOutcome::stoppedNonFinite
                    : physik::StepOutcome::paused;
  drawChosenView(outcome);
  followInPlot();
  parametersWindow->follow();
  pickUnderPointer();
  drawGauge();
  if (!threeD)
    anzeigePicture->update();
  const bool flatDrawn = !threeD && goodSteps > 0;
  rates_.record(time_->nanoseconds(), goodSteps,
                flatDrawn || framebufferState() != framebufferBefore ? 1 : 0);
  refreshPanels(false);
  viewMovie_->afterTick();
}

void SimulationForm::pickUnderPointer() {
  ogl::pickAt(*scene_, *renderer_, gl_, static_cast<float>(gestures_.mausX),
              static_cast<float>(gestures_.mausY), 2, 2, gl_.cameraFrame);
  ogl::resolvePick(*renderer_);
  run_.point(ogl::pickedItem(*renderer_));
}

void SimulationForm::drawGauge() {
  flatview::drawAxisGauge(flatView_, AxisPicturebox->picture());
  AxisPicturebox->update();
}

void SimulationForm::pauseButton_Click() {
  run_.togglePause();
  // Resumed, the run counts its steps from now.
  clock_.restart();
  refreshPanels(true);
}

void SimulationForm::noteChangeSince(std::uint64_t revision) {
  if (run_.revision() != revision)
    fileActions_->noteChange();
}

void SimulationForm::tiltButton_Click() {
  const std::uint64_t revision = run_.revision();
  run_.kick();
  noteChangeSince(revision);
}

void SimulationForm::attractionButton_Click() {
  fileActions_->noteChange();
  run_.cycleAttractionMode();
  showAttractionCaption();
}

// The caption shows the mode last chosen.
void SimulationForm::showAttractionCaption() {
  const std::int32_t mode = run_.chosenAttractionMode();
  attractionButton->setText(mode < 0 ? QStringLiteral("toggle attraction")
                                     : QStringLiteral("toggle attraction ") +
                                           QString::number(mode));
}

void SimulationForm::Command1_Click() {
  fileActions_->noteChange();
  run_.joinByDistance();
}

void SimulationForm::Command2_Click() {
  const std::int32_t countBefore = run_.state().particleCount;
  const std::uint64_t revision = run_.revision();
  if (const std::int32_t removed = run_.removeRandomParticle(); removed > 0)
    followRemoval(removed, countBefore);
  noteChangeSince(revision);
}

void SimulationForm::followRemoval(std::int32_t removed,
                                   std::int32_t countBefore) {
  renumberViewPoints(*scene_, flatView_, removed, countBefore);
}

void SimulationForm::OGLcheckbox_Click() {
  AxisPicturebox->setVisible(!threeDChosen());
}
