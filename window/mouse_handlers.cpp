// The mouse gestures on the view and on the axis gauge.
#include "window/simulation_form.h"

#include "simulation/nearest.h"

#include <QTimer>

void SimulationForm::anzeigePicture_MouseDown(int /*button*/, int /*shift*/,
                                              float /*x*/, float /*y*/) {
  // Selection, removal and the marking of spring partners on a press are
  // not handled yet.
}

void SimulationForm::anzeigePicture_MouseMove(int /*button*/, int /*shift*/,
                                              float x, float y) {
  // The next tick picks at this position.
  mausX = static_cast<std::int32_t>(physik::nearest(x));
  mausY = static_cast<std::int32_t>(physik::nearest(y));

  // The line to the selected particle with the distance read-out, and the
  // orbit and zoom of the camera, are not handled yet.
}

void SimulationForm::anzeigePicture_MouseUp(int /*button*/, int /*shift*/,
                                            float /*x*/, float /*y*/) {
  // Any release over the view lets the ticks run again (a flat-view press
  // holds them off).
  timer->start();
}

void SimulationForm::AxisPicturebox_MouseMove(int /*button*/, int /*shift*/,
                                              float /*x*/, float /*y*/) {
  // Setting an axis of the flat projection by dragging its arrow tip is not
  // handled yet.
}
