// The window's views as a test or a benchmark sets them up: the scene and
// the flat view for writing, which the window itself hands out only to
// read.
#pragma once

#include "window/simulation_form.h"

struct FormInternals {
  static ogl::Scene &scene(SimulationForm &form) { return *form.scene_; }
  static ogl::RendererMemory &renderer(SimulationForm &form) {
    return *form.renderer_;
  }
  static flatview::FlatView &flatView(SimulationForm &form) {
    return form.flatView_;
  }
};
