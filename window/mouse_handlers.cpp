// The mouse gestures on the view and on the axis gauge.
#include "window/simulation_form.h"

#include "display/gl_basic.h"
#include "display/overlay_line.h"
#include "display/render.h"
#include "simulation/nearest.h"
#include "window/axis_picturebox.h"
#include "window/mouse_codes.h"
#include "window/particle_removal.h"
#include "window/view_picture.h"

#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A press reaches every particle whose flat point lies this close.
constexpr double pressReach = 5;
constexpr physik::Rgb reachedColour{255, 0, 0};

constexpr float eyeDistance = 300;
constexpr float narrowestView = 10;
constexpr float widestView = 160;
constexpr float zoomNear = 0.5f;
constexpr float zoomFar = 10000;

// Gauge pixels per unit of an axis.
constexpr double gaugeScale = 20;

std::int32_t toPixel(float v) {
  return static_cast<std::int32_t>(physik::nearest(v));
}

bool namesParticle(std::int32_t number, const physik::SimulationState &sim) {
  return number > 0 && number <= sim.particleCount;
}

int signOf(double d) { return (d > 0) - (d < 0); }

// The point of particle i that the last flat draw showed, in view pixels.
double flatPointX(const physik::SimulationState &sim, int i) {
  return static_cast<double>(sim.particles[i].flatX) + sim.flatCentreX;
}

double flatPointY(const physik::SimulationState &sim, int i) {
  return static_cast<double>(sim.particles[i].flatY) + sim.flatCentreY;
}

// Circle centres are 16-bit on a picture; one beyond that has no place on
// the view and is left out, as in the flat view itself.
bool fitsInInt16(double value) {
  return std::isfinite(value) &&
         value >= std::numeric_limits<std::int16_t>::min() &&
         value <= std::numeric_limits<std::int16_t>::max();
}

// Red circles round every particle within reach of the press; the last one
// reached, the highest number, is the one selected.
void selectWithinReach(physik::SimulationState &sim,
                       std::int16_t &selectedParticle, float x, float y) {
  for (int i = 1; i <= sim.particleCount; ++i) {
    const double fx = flatPointX(sim, i);
    const double fy = flatPointY(sim, i);
    const double dx = fx - x;
    const double dy = fy - y;
    if (!(std::sqrt(dx * dx + dy * dy) <= pressReach))
      continue;
    selectedParticle = static_cast<std::int16_t>(i);
    if (sim.flatPicture != nullptr && fitsInInt16(fx) && fitsInInt16(fy))
      sim.flatPicture->circle(fx, fy, pressReach, reachedColour);
  }
}

void markBondedPartners(physik::SimulationState &sim, std::int32_t picked) {
  for (int i = 1; i <= sim.particleCount; ++i)
    if (sim.bonds[i][picked] == 1 && i != picked)
      sim.particles[i].marked = physik::flagTrue;
}

} // namespace

void SimulationForm::anzeigePicture_MouseDown(int button, int /*shift*/,
                                              float x, float y) {
  physik::SimulationState &sim = *sim_;
  lastMouseX = toPixel(x);
  lastMouseY = toPixel(y);

  if (oglCheckboxValue() == 0 &&
      (button == leftButton || button == rightButton)) {
    // The flat points must stay where the user sees them while the button
    // is down: no step runs until the release.
    timer->stop();
    selectWithinReach(sim, selectedParticle, x, y);
    if (button == rightButton)
      removeParticleKeepingNumbers(sim, selectedParticle, selectedParticle,
                                   *scene_);
    anzeigePicture->update();
  }

  // The pick of the last tick; it follows a removal just made.
  const std::int32_t picked = ogl::pickedItem(*scene_);
  if (button == rightButton && namesParticle(picked, sim))
    markBondedPartners(sim, picked);
  else if (button == leftButton && namesParticle(picked, sim))
    selectedParticle = static_cast<std::int16_t>(picked);
}

void SimulationForm::anzeigePicture_MouseMove(int button, int shift, float x,
                                              float y) {
  physik::SimulationState &sim = *sim_;
  // The next tick picks at this position.
  mausX = toPixel(x);
  mausY = toPixel(y);

  if (selectedParticle > 0) {
    const int s = selectedParticle;
    // The line starts at the selected particle as the picture on show has
    // it, and stays until that picture is next drawn.
    if (anzeigePicture->glViewShown()) {
      const Vektor::Vector3 from =
          glBasic::projectPoint(gl_, sim.particles[s].position);
      ogl::drawLineOverFrame(gl_, from.x, from.y, x, y);
    } else if (sim.flatPicture != nullptr) {
      sim.flatPicture->line(flatPointX(sim, s), flatPointY(sim, s), x, y);
      anzeigePicture->update();
    }

    const std::int32_t picked = ogl::pickedItem(*scene_);
    if (namesParticle(picked, sim)) {
      const float distance = Vektor::vectorLength(Vektor::vectorFromTo(
          sim.particles[s].position, sim.particles[picked].position));
      StatusText->setText(
          QLocale().toString(static_cast<double>(distance), 'g', 7));
    }
  }

  if (button == rightButton && shift == noModifier) {
    // Orbit about the target, one degree per pixel: down tilts about the
    // camera's right axis, right turns about the world's vertical.
    Vektor::CoordFrame &camera = gl_.cameraFrame;
    camera = Vektor::rotateFrame(
        camera, lookTarget, camera.ex,
        static_cast<float>(static_cast<double>(y) - lastMouseY));
    camera = Vektor::rotateFrame(
        camera, lookTarget, sim.unitFrame.ez,
        static_cast<float>(static_cast<double>(x) - lastMouseX));
    camera = Vektor::normalizeFrame(camera);
    camera.origin = Vektor::pointAlong(lookTarget, camera.ez, -eyeDistance);
    glBasic::lookAt(gl_, camera.origin, lookTarget, camera.ey);
    lastMouseX = toPixel(x);
    lastMouseY = toPixel(y);
  } else if (button == rightButton && shift == shiftKey) {
    // One degree per event, however far the pointer went: up narrows.
    fieldOfView = static_cast<float>(
        static_cast<double>(fieldOfView) +
        signOf(static_cast<double>(y) - static_cast<double>(lastMouseY)));
    if (fieldOfView < narrowestView)
      fieldOfView = narrowestView;
    if (fieldOfView > widestView)
      fieldOfView = widestView;
    glBasic::setProjection(gl_, fieldOfView, zoomNear, zoomFar);
    lastMouseX = toPixel(x);
    lastMouseY = toPixel(y);
  }
}

void SimulationForm::anzeigePicture_MouseUp(int /*button*/, int /*shift*/,
                                            float /*x*/, float /*y*/) {
  // Any release over the view lets the ticks run again (a flat-view press
  // holds them off).
  timer->start();
}

void SimulationForm::AxisPicturebox_MouseMove(int button, int /*shift*/,
                                              float x, float y) {
  Vektor::CoordFrame &frame = sim_->flatFrame;
  Vektor::Vector3 *axis = nullptr;
  if (button == leftButton)
    axis = &frame.ex;
  else if (button == rightButton)
    axis = &frame.ey;
  else if (button == leftAndRightButtons)
    axis = &frame.ez;
  if (axis == nullptr)
    return;
  // The dragged point becomes the arrow's tip: the inverse of the gauge's
  // drawing.
  const physik::Picture &gauge = AxisPicturebox->picture();
  axis->x = static_cast<float>(
      (static_cast<double>(x) - gauge.scaleWidth() / 2) / gaugeScale);
  axis->y = static_cast<float>(
      (static_cast<double>(y) - gauge.scaleHeight() / 2) / gaugeScale);
}
