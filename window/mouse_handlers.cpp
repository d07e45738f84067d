// The mouse gestures on the view and on the axis gauge, and the pin key.
#include "window/simulation_form.h"

#include "display/camera_moves.h"
#include "display/draw_items.h"
#include "display/gl_basic.h"
#include "display/overlay_line.h"
#include "display/render_state.h"
#include "flatview/flat_view.h"
#include "run/start.h"
#include "simulation/nearest.h"
#include "simulation/pull.h"
#include "view/pointer_plane.h"
#include "window/axis_picturebox.h"
#include "window/particle_removal.h"
#include "window/view_picture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// A press reaches every particle whose flat point lies this close.
constexpr double pressReach = 5;
constexpr flatview::Rgb reachedColour{255, 0, 0};

// Gauge pixels per unit of an axis.
constexpr double gaugeScale = 20;

std::int32_t toPixel(float v) {
  return static_cast<std::int32_t>(physik::nearest(v));
}

bool namesParticle(std::int32_t number, const physik::SimulationState &sim) {
  return number > 0 && number <= sim.particleCount;
}

// The point under the pointer in the plane through `depthOf` that faces
// the camera.
std::optional<Vektor::Vector3> pointerAt(const glBasic::ViewState &gl, float x,
                                         float y,
                                         const Vektor::Vector3 &depthOf) {
  return view::pointerInFacingPlane(gl.cameraFrame, glBasic::perspectiveOf(gl),
                                    x, y, depthOf);
}

// Red circles round every particle within reach of the press, about the
// points as the picture on show has them; the last one reached, the highest
// number, is the one selected.
void selectWithinReach(run::Run &run, flatview::FlatView &flat, float x,
                       float y) {
  const physik::SimulationState &sim = run.state();
  for (int i = 1; i <= sim.particleCount; ++i) {
    const double fx = flatview::flatPointX(flat, i);
    const double fy = flatview::flatPointY(flat, i);
    const double dx = fx - x;
    const double dy = fy - y;
    if (!(std::sqrt(dx * dx + dy * dy) <= pressReach))
      continue;
    run.select(i);
    if (flat.flatPicture != nullptr && flatview::fitsCircleCentre(fx) &&
        flatview::fitsCircleCentre(fy))
      flat.flatPicture->circle(fx, fy, pressReach, reachedColour);
  }
}

} // namespace

void SimulationForm::anzeigePicture_MouseDown(MouseButtons button,
                                              ModifierKeys shift, float x,
                                              float y) {
  const physik::SimulationState &sim = run_.state();
  GestureFields &g = gestures_;
  g.lastMouseX = toPixel(x);
  g.lastMouseY = toPixel(y);
  // With Ctrl, a press on a particle of the 3-D view pulls or pins it
  // instead; elsewhere it does what it does without Ctrl.
  if (shift == ModifierKeys::ctrl &&
      ((button == MouseButtons::left && beginPullAt(x, y)) ||
       (button == MouseButtons::right && pinUnderPointer())))
    return;
  // One press is one action to undo, whatever of it changes the state.
  const std::uint64_t revision = run_.revision();
  run_.beginActionGroup();

  // Only a cleared box makes presses work on the flat points; a grey one
  // shows the flat view but leaves presses to the pick alone.
  const bool oglCleared = OGLcheckbox->checkState() == Qt::Unchecked;
  if (oglCleared &&
      (button == MouseButtons::left || button == MouseButtons::right)) {
    // The flat points must stay where the user sees them while the button
    // is down: no step runs until the release.
    timer->stop();
    selectWithinReach(run_, flatView_, x, y);
    const std::int32_t countBefore = sim.particleCount;
    const std::int32_t selected = run_.selectedParticle();
    if (button == MouseButtons::right && run_.removeParticle(selected))
      followRemoval(selected, countBefore);
    anzeigePicture->update();
  }

  // The pick of the last tick; it follows a removal just made.
  const std::int32_t picked = run_.pointedParticle();
  if (button == MouseButtons::right && namesParticle(picked, sim))
    run_.markPartners(picked);
  else if (button == MouseButtons::left && namesParticle(picked, sim))
    run_.select(picked);
  run_.endActionGroup();
  noteChangeSince(revision);
}

void SimulationForm::anzeigePicture_MouseMove(MouseButtons button,
                                              ModifierKeys shift, float x,
                                              float y) {
  const physik::SimulationState &sim = run_.state();
  GestureFields &g = gestures_;
  // The next tick picks at this position.
  g.mausX = toPixel(x);
  g.mausY = toPixel(y);
  // The pull's drag has no selection line; a move without the left button
  // is a release the view never saw.
  if (g.pulling) {
    if (holds(button, MouseButtons::left))
      movePullTo(x, y);
    else
      letGoOfPull();
    return;
  }

  if (run_.selectedParticle() > 0) {
    const int s = run_.selectedParticle();
    // The read-out names the particle under the pointer now, not the one
    // the last tick found there: pick at the new position first.
    const std::int32_t keptPick = run_.pointedParticle();
    pickUnderPointer();
    const std::int32_t pickedNow = run_.pointedParticle();
    run_.point(keptPick);
    // The line starts at the selected particle as the picture on show has
    // it, and stays until that picture is next drawn.
    if (anzeigePicture->glViewShown()) {
      const Vektor::Vector3 from =
          glBasic::projectPoint(gl_, sim.particles[s].position);
      ogl::drawLineOverFrame(gl_, from.x, from.y, x, y);
    } else if (flatView_.flatPicture != nullptr) {
      flatView_.flatPicture->line(flatview::flatPointX(flatView_, s),
                                  flatview::flatPointY(flatView_, s), x, y);
      anzeigePicture->update();
    }

    const std::int32_t picked = pickedNow;
    if (namesParticle(picked, sim)) {
      const float distance = Vektor::vectorLength(Vektor::vectorFromTo(
          sim.particles[s].position, sim.particles[picked].position));
      StatusText->setText(
          QLocale().toString(static_cast<double>(distance), 'g', 7));
    } else {
      StatusText->clear();
    }
  }

  if (button != MouseButtons::right)
    return;
  if (shift == ModifierKeys::none) {
    // Orbit, one degree per pixel: down tilts about the camera's right
    // axis, right turns about the world's vertical. A shell that reaches
    // farther than the start-up assembly is orbited as much farther out as
    // Home frames it.
    const double scale = run::homeDistanceScale(sim);
    glBasic::orbitCamera(
        gl_, g.lookTarget, sim.unitFrame.ez,
        static_cast<float>(static_cast<double>(y) - g.lastMouseY),
        static_cast<float>(static_cast<double>(x) - g.lastMouseX),
        scale > 1 ? static_cast<float>(glBasic::orbitEyeDistance * scale)
                  : glBasic::orbitEyeDistance);
  } else if (shift == ModifierKeys::shift) {
    // One degree per event, however far the pointer went: up narrows.
    g.fieldOfView = glBasic::zoomFieldOfView(
        gl_, g.fieldOfView,
        static_cast<double>(y) - static_cast<double>(g.lastMouseY));
  } else {
    return;
  }
  g.lastMouseX = toPixel(x);
  g.lastMouseY = toPixel(y);
}

void SimulationForm::anzeigePicture_MouseUp(MouseButtons button,
                                            ModifierKeys /*shift*/, float /*x*/,
                                            float /*y*/) {
  // A left release lets go of any pull, also one the run came with (from a
  // file or the Python module) that no drag of this window holds: the user
  // has no other way to let go of that one.
  if (button == MouseButtons::left &&
      (gestures_.pulling || physik::pulling(run_.state())))
    endPull();
  // Any release over the view lets the ticks run again (a flat-view press
  // holds them off); the held time is not caught up.
  timer->start();
  clockStale_ = true;
}

void SimulationForm::AxisPicturebox_MouseMove(MouseButtons button,
                                              ModifierKeys /*shift*/, float x,
                                              float y) {
  Vektor::CoordFrame &frame = flatView_.flatFrame;
  Vektor::Vector3 *axis = nullptr;
  if (button == MouseButtons::left)
    axis = &frame.ex;
  else if (button == MouseButtons::right)
    axis = &frame.ey;
  else if (button == MouseButtons::leftAndRight)
    axis = &frame.ez;
  if (axis == nullptr)
    return;
  // The dragged point becomes the arrow's tip: the inverse of the gauge's
  // drawing.
  const flatview::Picture &gauge = AxisPicturebox->picture();
  axis->x = static_cast<float>(
      (static_cast<double>(x) - gauge.scaleWidth() / 2) / gaugeScale);
  axis->y = static_cast<float>(
      (static_cast<double>(y) - gauge.scaleHeight() / 2) / gaugeScale);
}

bool SimulationForm::beginPullAt(float x, float y) {
  const physik::SimulationState &sim = run_.state();
  // The particle the user sees marked under the pointer: the last tick's
  // pick.
  const std::int32_t picked = run_.pointedParticle();
  if (!anzeigePicture->glViewShown() || !namesParticle(picked, sim))
    return false;
  const std::optional<Vektor::Vector3> anchor =
      pointerAt(gl_, x, y, sim.particles[picked].position);
  const std::uint64_t revision = run_.revision();
  if (!anchor || !run_.beginPull(picked, *anchor))
    return false;
  gestures_.pulling = true;
  noteChangeSince(revision);
  refreshPanels(true);
  return true;
}

void SimulationForm::movePullTo(float x, float y) {
  const physik::SimulationState &sim = run_.state();
  if (!physik::pulling(sim))
    return;
  // The plane through where the pulled particle was grabbed: the drag
  // holds it at that depth, wherever the shell takes it meanwhile.
  if (const std::optional<Vektor::Vector3> anchor =
          pointerAt(gl_, x, y, sim.pull.start)) {
    const std::uint64_t revision = run_.revision();
    run_.movePull(*anchor);
    noteChangeSince(revision);
  }
}

void SimulationForm::letGoOfPull() {
  if (gestures_.pulling)
    endPull();
}

void SimulationForm::endPull() {
  gestures_.pulling = false;
  const std::uint64_t revision = run_.revision();
  run_.endPull();
  noteChangeSince(revision);
  refreshPanels(true);
}

bool SimulationForm::pinUnderPointer() {
  const std::int32_t picked = run_.pointedParticle();
  if (!anzeigePicture->glViewShown() || !namesParticle(picked, run_.state()))
    return false;
  const std::uint64_t revision = run_.revision();
  run_.togglePin(picked);
  noteChangeSince(revision);
  refreshPanels(true);
  return true;
}

void SimulationForm::togglePinUnderPointer() { pinUnderPointer(); }
