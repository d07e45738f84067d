// Runs that exercise every saved field: the start-up assembly moved on with
// kicks, in a given attraction mode and under given laws, with marks, extra
// springs, a removal and a kick still pending.
#pragma once

#include "files/state_file.h"
#include "files/view_settings.h"
#include "simulation/builder.h"
#include "simulation/removal.h"
#include "simulation/time_step.h"
#include "tests/support/start_up_state.h"

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

// A run as a state file holds it: the state and its views.
struct SampleRun {
  std::unique_ptr<physik::SimulationState> sim;
  files::ViewSettings view;
};

// The start-up assembly set as `how` says (paused unless it says
// otherwise), with the start-up views.
inline SampleRun startUpRun(const StartUpSetting &how = {.running = false}) {
  SampleRun run{startUpState(how), {}};
  run.view = files::startUpViews(run.sim->unitFrame);
  return run;
}

inline SampleRun busyRun(int mode, std::int64_t steps = 120,
                         const physik::ForceLaws &laws = physik::standardLaws) {
  SampleRun run = startUpRun({.mode = static_cast<physik::AttractionMode>(mode),
                              .marks = {3, physik::maxParticles, 7},
                              .laws = laws,
                              .steps = steps,
                              .kickEvery = 25});
  physik::SimulationState &sim = *run.sim;
  physik::bondByDistance(sim, 10, 45);
  physik::removeParticle(sim, 17);
  physik::requestShake(sim);
  sim.paused = false;
  run.view.fieldOfView = 37.0f;
  run.view.nearPlane = 0.5f;
  run.view.cameraFrame =
      Vektor::rotateFrame(run.view.cameraFrame, {0, 0, 0}, {0, 0, 1}, 33.3f);
  run.view.flatFrame.ex = {0.3f, -1.7f, 0};
  return run;
}

// A busy run that holds particles: three pinned and one pulled toward a
// point off the shell, stepped on with both.
inline SampleRun heldRun(int mode, std::int64_t steps = 120) {
  SampleRun run = busyRun(mode, steps);
  physik::SimulationState &sim = *run.sim;
  for (int i : {2, 40, sim.particleCount})
    sim.particles[i].pinned = true;
  const Vektor::Vector3 p = sim.particles[30].position;
  sim.pull = {true, 30, {p.x + 12.5f, p.y - 7.25f, p.z + 30.125f}, p};
  stepWithKicks(sim, 10);
  return run;
}

inline std::string textOf(const SampleRun &run) {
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
