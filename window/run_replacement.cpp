// The window's side of a state file: what it keeps of the views, and the
// views of a run opened in place of the running one.
#include "display/camera_moves.h"
#include "display/renderer_memory.h"
#include "flatview/flat_view.h"
#include "window/file_actions.h"
#include "window/parameters_window.h"
#include "window/simulation_form.h"
#include "window/view_movie.h"
#include "window/view_picture.h"

files::ViewSettings SimulationForm::viewSettings() const {
  return {gl_.cameraFrame, gestures_.fieldOfView, flatView_.flatFrame,
          static_cast<float>(gl_.zNear)};
}

void SimulationForm::applyStart(run::Start start) {
  const bool opened = start.opened != nullptr;
  run_.begin(std::move(start));
  if (opened) {
    showOpenedRun();
    fileActions_->markSaved();
  } else {
    showAttractionCaption();
  }
}

void SimulationForm::showOpenedRun() {
  const files::ViewSettings &view = run_.views();
  flatView_.flatFrame = view.flatFrame;
  // The pick held for the old run names nothing in the new one.
  renderer_->pickedName = 0;
  setCamera(view.cameraFrame);
  // The projection as the run was saved with, its near plane included.
  gestures_.fieldOfView = glBasic::clampedFieldOfView(view.fieldOfView);
  glBasic::setProjection(gl_, gestures_.fieldOfView, view.nearPlane,
                         view::startUpFarPlane);
  showAttractionCaption();
  parametersWindow->follow();
  followInPlot();

  // Show the opened run now, also while paused: the scene's points and the
  // flat view's name the new particles from here on, for the pick as for
  // the drawing.
  if (threeDChosen()) {
    drawScene();
  } else {
    flatview::drawFlatView(flatView_, run_.state(),
                           anzeigePicture->flatPicture());
    anzeigePicture->update();
  }
}

// The file actions on the window's keys (window/key_table.cpp).
void SimulationForm::saveRun() { fileActions_->save(); }
void SimulationForm::saveRunAs() { fileActions_->saveAs(); }
void SimulationForm::openRun() { fileActions_->open(); }
void SimulationForm::toggleTrajectory() { fileActions_->toggleRecording(); }
void SimulationForm::takeScreenshot() { fileActions_->screenshot(); }
void SimulationForm::toggleMovie() { viewMovie_->toggle(); }
