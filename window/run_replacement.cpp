// The window's side of a state file: what it keeps of the views, and an
// opened run put in place of the running one.
#include "display/camera_moves.h"
#include "display/scene_items.h"
#include "flatview/flat_view.h"
#include "window/file_actions.h"
#include "window/simulation_form.h"
#include "window/view_picture.h"

files::ViewSettings SimulationForm::viewSettings() const {
  return {gl_.cameraFrame, gestures_.fieldOfView, flatView_.flatFrame,
          static_cast<float>(gl_.zNear)};
}

void SimulationForm::replaceRun(std::unique_ptr<physik::SimulationState> sim,
                                const files::ViewSettings &view) {
  replaceSim(std::move(sim));
  // Another run: nothing of the old one to step back or undo to.
  history_.clear();
  flatView_.flatFrame = view.flatFrame;
  // The numbers held for the old run name nothing in the new one.
  setSelectedParticle(0);
  scene_->pickedName = 0;
  setCamera(view.cameraFrame);
  // The projection as the run was saved with, its near plane included.
  gestures_.fieldOfView = glBasic::clampedFieldOfView(view.fieldOfView);
  glBasic::setProjection(gl_, gestures_.fieldOfView, view.nearPlane,
                         view::startUpFarPlane);
  setAttractionMode(sim_->attractionMode);

  // Show the opened run now, also while paused: the scene's points and the
  // flat view's name the new particles from here on, for the pick as for
  // the drawing.
  if (threeDChosen()) {
    drawScene();
  } else {
    flatview::drawFlatView(flatView_, *sim_, anzeigePicture->flatPicture());
    anzeigePicture->update();
  }
}

// The file actions on the window's keys (window/key_table.cpp).
void SimulationForm::saveRun() { fileActions_->save(); }
void SimulationForm::saveRunAs() { fileActions_->saveAs(); }
void SimulationForm::openRun() { fileActions_->open(); }
void SimulationForm::toggleTrajectory() { fileActions_->toggleRecording(); }
void SimulationForm::takeScreenshot() { fileActions_->screenshot(); }
