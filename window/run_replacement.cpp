// The window's side of a state file: what it keeps of the views, and an
// opened run put in place of the running one.
#include "display/render.h"
#include "display/scene_build.h"
#include "simulation/flat_view.h"
#include "window/simulation_form.h"
#include "window/view_picture.h"

files::ViewSettings SimulationForm::viewSettings() const {
  return {gl_.cameraFrame, fieldOfView, sim_->flatFrame};
}

void SimulationForm::replaceRun(std::unique_ptr<physik::SimulationState> sim,
                                const files::ViewSettings &view) {
  sim->views = this;
  sim->messages = &messages_;
  sim->flatPicture = &anzeigePicture->flatPicture();
  sim->flatFrame = view.flatFrame;
  sim_ = std::move(sim);
  // The flat view's centre follows the view's size.
  Form_Resize();

  // The numbers held for the old run name nothing in the new one.
  selectedParticle = 0;
  scene_->pickedName = 0;

  gl_.cameraFrame = view.cameraFrame;
  glBasic::lookAt(gl_, gl_.cameraFrame.origin, lookTarget, gl_.cameraFrame.ey);
  fieldOfView = view.fieldOfView;
  // The near and far planes stay as the window has them.
  glBasic::setProjection(gl_, fieldOfView, static_cast<float>(gl_.zNear),
                         static_cast<float>(gl_.zFar));
  setAttractionMode(sim_->attractionMode);

  // Show the opened run now, also while paused: the scene's points name the
  // new particles from here on, for the pick as for the drawing.
  ogl::buildScene(*scene_, gl_, *sim_);
  if (oglCheckboxValue() == 1) {
    ogl::renderScene(*scene_, gl_);
  } else {
    physik::drawFlatView(*sim_, anzeigePicture->flatPicture());
    anzeigePicture->update();
  }
}
