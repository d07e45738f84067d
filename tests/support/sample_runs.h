// Runs that exercise every saved field: the start-up assembly moved on with
// kicks, in a given attraction mode, with marks, extra springs, a removal
// and a kick still pending.
#pragma once

#include "batch/run_steps.h"
#include "batch/start_up.h"
#include "files/state_file.h"
#include "simulation/builder.h"
#include "simulation/removal.h"
#include "simulation/time_step.h"

#include <cstdint>
#include <string>

namespace testsupport {

inline batch::Run busyRun(int mode, std::int64_t steps = 120) {
  batch::Run run = batch::startUpRun();
  physik::SimulationState &sim = *run.sim;
  sim.attractionMode = static_cast<physik::AttractionMode>(mode);
  for (int i = 3; i <= sim.particleCount; i += 7)
    sim.particles[i].marked = true;
  batch::runSteps(sim, {steps, 25}, {});
  physik::bondByDistance(sim, 10, 45);
  physik::removeParticle(sim, 17);
  physik::requestShake(sim);
  sim.paused = false;
  run.view.fieldOfView = 37.0f;
  run.view.cameraFrame =
      Vektor::rotateFrame(run.view.cameraFrame, {0, 0, 0}, {0, 0, 1}, 33.3f);
  run.view.flatFrame.ex = {0.3f, -1.7f, 0};
  return run;
}

inline std::string textOf(const batch::Run &run) {
  return files::stateFileText(*run.sim, run.view);
}

// "" when the texts are equal, else the first line where they part.
inline std::string firstDifference(const std::string &a, const std::string &b) {
  if (a == b)
    return {};
  std::size_t line = 1, start = 0;
  for (std::size_t k = 0; k < a.size() && k < b.size() && a[k] == b[k]; ++k)
    if (a[k] == '\n') {
      ++line;
      start = k + 1;
    }
  const auto lineOf = [start](const std::string &text) {
    return text.substr(start, text.find('\n', start) - start).substr(0, 300);
  };
  return "line " + std::to_string(line) + ": " + lineOf(a) + " | " + lineOf(b);
}

} // namespace testsupport
