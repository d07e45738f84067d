// Run control on the window: the steps of a tick, single steps forward and
// back, undo and redo, reset and the home view, speeds, the keys and the
// help and information panels.
#include "window/simulation_form.h"

#include "display/render_state.h"
#include "display/scene_build.h"
#include "flatview/flat_view.h"
#include "simulation/pull.h"
#include "simulation/time_step.h"
#include "window/energy_plot_window.h"
#include "window/file_actions.h"
#include "window/key_commands.h"
#include "window/parameters_window.h"
#include "window/shell_chooser.h"
#include "window/shell_lines.h"
#include "window/shortcuts_first.h"
#include "window/view_movie.h"
#include "window/view_picture.h"
#include "window/window_toggle.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string_view>

namespace {

// How often the information panel follows the running figures.
constexpr std::int64_t panelRefreshNanoseconds = 100'000'000;

// The key sequence as the platform writes it, for the tooltips and the help lines.
QString keyText(const char *keys) {
  return QKeySequence(QString::fromLatin1(keys))
      .toString(QKeySequence::NativeText);
}

QString capitalised(const char *text) {
  QString s = QString::fromUtf8(text);
  if (!s.isEmpty())
    s[0] = s[0].toUpper();
  return s;
}

// Looks only at j > i, so each pair counts once: three particles give the pairs 1-2, 1-3 and 2-3.
// The work grows with the square of the particle count and is done each time the information lines
// are built.
int springCount(const physik::SimulationState &sim) {
  int springs = 0;
  for (int i = 1; i <= sim.particleCount; ++i)
    for (int j = i + 1; j <= sim.particleCount; ++j)
      springs += sim.bonds[i][j] ? 1 : 0;
  return springs;
}

} // namespace

void SimulationForm::addKeyAction(QWidget &window, const KeyCommand &command) {
  auto *action = new QAction(QString::fromUtf8(command.description), &window);
  action->setShortcut(QKeySequence(QString::fromLatin1(command.keys)));
  // Anywhere in the window; a focused text box keeps its own editing keys,
  // since it claims them before any shortcut.
  action->setShortcutContext(Qt::WindowShortcut);
  const auto run = command.run;
  connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
  window.addAction(action);
}

void SimulationForm::createKeyActions() {
  for (const KeyCommand &command : keyCommands()) {
    addKeyAction(*this, command);
    if (command.control == nullptr)
      continue;
    if (auto *control =
            findChild<QWidget *>(QString::fromLatin1(command.control)))
      control->setToolTip(QStringLiteral("%1 (%2)").arg(
          capitalised(command.description), keyText(command.keys)));
  }
}

void SimulationForm::addKeysTo(QWidget &window,
                               std::initializer_list<std::string_view> keys) {
  for (const KeyCommand &command : keyCommands())
    if (std::find(keys.begin(), keys.end(), command.keys) != keys.end())
      addKeyAction(window, command);
  // Its text boxes leave these keys to the shortcuts.
  auto *first = new ShortcutsFirst(window);
  for (QAbstractSpinBox *box : window.findChildren<QAbstractSpinBox *>())
    box->installEventFilter(first);
}

void SimulationForm::createParametersWindow() {
  parametersWindow = new ParametersWindow(this, run_);
  // F4 closes it again; undo and redo work from it too, since its edits are
  // actions of the run.
  addKeysTo(*parametersWindow, {"F4", "Ctrl+Z", "Ctrl+Shift+Z"});
  connect(parametersWindow, &ParametersWindow::lawsChanged, this, [this] {
    fileActions_->noteChange();
    refreshPanels(true);
  });
}

// Keeps only the address, so the source must outlive its use here. The rates are cleared because
// times from two sources cannot be compared.
void SimulationForm::setTimeSource(const control::TimeSource &time) {
  time_ = &time;
  clock_.setTimeSource(time);
  rates_.clear();
}

// The run keeps its own start-up state; the views keep theirs here.
void SimulationForm::keepStartUp() {
  startUpCamera_ = gl_.cameraFrame;
  startUpFlatView_ = flatView_;
}

// A tick compares this value before and after drawing and counts a change as a drawn frame.
// Without a surface it stays 0.
std::uint64_t SimulationForm::framebufferState() const {
  const glBasic::GlSurface *surface = gl_.glTarget.surface;
  return surface != nullptr ? surface->framebufferState() : 0;
}

bool SimulationForm::runningStep() {
  fileActions_->noteChange();
  if (stepOnce() != physik::StepOutcome::stepped)
    return false;
  fileActions_->recordStep();
  return true;
}

void SimulationForm::showRestored() {
  fileActions_->noteChange();
  fileActions_->followHistory();
  showAttractionCaption();
  parametersWindow->follow();
  // The scene is built in either view, so that the pick names the particles
  // of the state now shown.
  drawAsAfterStep(true);
}

void SimulationForm::drawAsAfterStep(bool buildInFlatView) {
  // The plot has its sample of the new step at once, not at the next tick.
  followInPlot();
  const bool threeD = threeDChosen();
  anzeigePicture->showGlView(threeD);
  if (threeD) {
    drawScene();
  } else {
    if (buildInFlatView)
      ogl::buildScene(*scene_, gl_.cameraFrame, run_.state(),
                      run_.pointedParticle());
    drawChosenView(physik::StepOutcome::stepped);
    anzeigePicture->update();
  }
  refreshPanels(true);
}

void SimulationForm::stepForward() {
  // A new step is drawn as if the run went on for one tick.
  switch (run_.stepForward()) {
  case run::Forward::restored:
    showRestored();
    break;
  case run::Forward::stepped:
    fileActions_->noteChange();
    fileActions_->recordStep();
    drawAsAfterStep(false);
    break;
  case run::Forward::stopped:
    fileActions_->noteChange();
    messages_.showMessage(physik::nonFiniteStopMessage);
    break;
  case run::Forward::nothing:
    break;
  }
}

void SimulationForm::stepBack() {
  if (run_.stepBack())
    showRestored();
}

void SimulationForm::undo() {
  if (run_.undo())
    showRestored();
}

void SimulationForm::redo() {
  if (run_.redo())
    showRestored();
}

void SimulationForm::homeView() {
  const physik::SimulationState &sim = run_.state();
  setCamera(sim.shellSize == physik::ShellSize{} ? startUpCamera_
                                                 : run::homeCameraFrame(sim));
  // The projection as start-up left it (its near plane is not the zoom's).
  gestures_.fieldOfView = view::startUpFieldOfView;
  glBasic::setProjection(gl_, view::startUpFieldOfView, view::startUpNearPlane,
                         view::startUpFarPlane);
}

void SimulationForm::chooseShell() {
  const std::optional<physik::ShellSize> size =
      askShell_ ? askShell_() : askForShellSize(this, run_.state().shellSize);
  // The dialog held the clock up.
  clockStale_ = true;
  if (size)
    newShellRun(*size);
}

bool SimulationForm::newShellRun(physik::ShellSize size) {
  if (!run_.newShellRun(size))
    return false;
  StatusText->clear();
  homeView();
  rates_.clear();
  showRestored();
  return true;
}

void SimulationForm::reset() {
  run_.reset();
  // The flat view as start-up left it, about the view's centre of now.
  const std::int32_t centreX = flatView_.flatCentreX;
  const std::int32_t centreY = flatView_.flatCentreY;
  flatView_ = startUpFlatView_;
  flatView_.flatCentreX = centreX;
  flatView_.flatCentreY = centreY;
  homeView();
  gestures_.lastMouseX = 0;
  gestures_.lastMouseY = 0;
  StatusText->clear();
  OGLcheckbox->setCheckState(Qt::Checked);
  clockStale_ = true;
  rates_.clear();
  showRestored();
}

void SimulationForm::slower() {
  clock_.slower();
  refreshPanels(true);
}

void SimulationForm::faster() {
  clock_.faster();
  refreshPanels(true);
}

// A grey box counts as the flat view, so it becomes ticked.
void SimulationForm::switchView() {
  // As a click on the check box: ticked and cleared swap.
  OGLcheckbox->setCheckState(threeDChosen() ? Qt::Unchecked : Qt::Checked);
}

void SimulationForm::toggleHelp() {
  helpPanel_.setShown(!helpPanel_.shown());
  // Forced, because an unforced refresh returns early while the information panel is hidden, and
  // the help would neither appear nor go.
  refreshPanels(true);
}

void SimulationForm::toggleEnergyPlotWindow() {
  toggleShown(*energyPlot);
  // Opened, its first sample is the state now, whether the run goes on or
  // not.
  plotIsCurrent_ = false;
  followInPlot();
}

void SimulationForm::toggleParametersWindow() {
  toggleShown(*parametersWindow);
}

void SimulationForm::toggleInfo() {
  infoPanel_.setShown(!infoPanel_.shown());
  refreshPanels(true);
}

void SimulationForm::quit() { close(); }

void SimulationForm::closeEvent(QCloseEvent *event) {
  if (!fileActions_->mayClose(viewMovie_->isRecording())) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// Reads the same command table as createKeyActions, so a new key is listed without a change here.
QStringList SimulationForm::helpLines() const {
  QStringList lines;
  for (const KeyCommand &command : keyCommands())
    lines << QStringLiteral("%1   %2").arg(
        keyText(command.keys), QString::fromUtf8(command.description));
  for (const GestureHelp &gesture : gestureHelp())
    lines << QStringLiteral("%1   %2").arg(
        QString::fromUtf8(gesture.gesture),
        QString::fromUtf8(gesture.description));
  return lines;
}

// One line per figure; another feature adds its own line here.
QStringList SimulationForm::infoLines() const {
  const physik::SimulationState &sim = run_.state();
  const std::int64_t now = time_->nanoseconds();
  QStringList lines;
  if (sim.paused)
    lines << QStringLiteral("PAUSED");
  if (fileActions_->isRecording())
    lines << QStringLiteral("RECORDING");
  lines << viewMovie_->infoLines();
  lines << QStringLiteral("time %1 s")
               .arg(static_cast<double>(sim.stepCount) / 100, 0, 'f', 2)
        << QStringLiteral("steps %1").arg(sim.stepCount)
        << QStringLiteral("speed %1 %").arg(clock_.speedPercent())
        << QStringLiteral("real-time factor %1")
               .arg(rates_.realTimeFactor(now), 0, 'f', 2)
        << QStringLiteral("frames per second %1")
               .arg(rates_.framesPerSecond(now), 0, 'f', 1)
        << QStringLiteral("particles %1").arg(sim.particleCount)
        << QStringLiteral("springs %1").arg(springCount(sim))
        << QStringLiteral("triangles %1").arg(sim.triangleCount)
        << shellInfoLines(sim)
        << QStringLiteral("attraction mode %1")
               .arg(static_cast<int>(sim.attractionMode))
        << QStringLiteral("field of view %1\u00b0").arg(gl_.fovY, 0, 'f', 0)
        << QStringLiteral("palette %1").arg(colourSchemeName());
  lines << parameterInfoLines(sim.laws);
  lines << pinAndPullLines();
  return lines;
}

QStringList SimulationForm::pinAndPullLines() const {
  const physik::SimulationState &sim = run_.state();
  QStringList lines;
  int pinned = 0;
  for (std::int32_t i = 1; i <= sim.particleCount; ++i)
    pinned += sim.particles[i].pinned ? 1 : 0;
  if (pinned > 0)
    lines << QStringLiteral("pinned particles %1").arg(pinned);
  if (physik::pulling(sim)) {
    const float force = Vektor::vectorLength(physik::pullForce(sim));
    const float moved = Vektor::vectorLength(physik::pullDisplacement(sim));
    lines
        << QStringLiteral("pulling particle %1").arg(sim.pull.particle)
        << QStringLiteral("pull force %1").arg(double(force), 0, 'f', 3)
        << QStringLiteral("pull displacement %1").arg(double(moved), 0, 'f', 2);
  }
  return lines;
}

// Ticks pass false and get a refresh only while the information panel is shown and 100 ms have
// gone by, about one tick in ten at the 10 ms timer. Forced refreshes restart that interval too.
void SimulationForm::refreshPanels(bool now) {
  const std::int64_t time = time_->nanoseconds();
  if (!now && (!infoPanel_.shown() ||
               time - panelsRefreshed_ < panelRefreshNanoseconds))
    return;
  panelsRefreshed_ = time;
  const QSize view(static_cast<int>(anzeigePicture->innerWidth()),
                   static_cast<int>(anzeigePicture->innerHeight()));
  const double ratio = anzeigePicture->devicePixelRatioF();
  bool changed = false;
  int count = 0;
  // Shown panels fill the picture slots from 0 without gaps: with the help hidden, the information
  // panel takes slot 0.
  for (TextPanel *panel : {&helpPanel_, &infoPanel_}) {
    if (!panel->shown())
      continue;
    changed |= panel->update(panel == &helpPanel_ ? helpLines() : infoLines(),
                             view, ratio);
    frameOverlays_.pictures[std::size_t(count++)] = panel->overlayPicture();
  }
  // Hiding a panel alters no text, so only the smaller count reveals it.
  changed |= count != frameOverlays_.count;
  frameOverlays_.count = count;
  if (!changed)
    return;
  // The scene holds a pointer to frameOverlays_, so the new version can be seen there without a
  // further call.
  ++frameOverlays_.version;
  // The flat picture shows the panels at its next paint, the 3-D view at
  // its next frame.
  anzeigePicture->update();
}
