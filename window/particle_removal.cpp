#include "window/particle_removal.h"

#include "run/renumbering.h"
#include "simulation/removal.h"

using run::numberAfterRemoval;

void removeParticleKeepingNumbers(physik::SimulationState &sim, int index,
                                  std::int32_t &selectedParticle,
                                  std::int32_t &pickedName) {
  const std::int32_t countBefore = sim.particleCount;
  physik::removeParticle(sim, index);
  if (sim.particleCount == countBefore)
    return; // nothing was removed
  selectedParticle = numberAfterRemoval(selectedParticle, index, countBefore);
  pickedName = numberAfterRemoval(pickedName, index, countBefore);
}

void removeParticleKeepingNumbers(physik::SimulationState &sim, int index,
                                  std::int32_t &selectedParticle,
                                  ogl::SceneState &scene,
                                  flatview::FlatView &flat) {
  const std::int32_t countBefore = sim.particleCount;
  removeParticleKeepingNumbers(sim, index, selectedParticle, scene.pickedName);
  if (sim.particleCount == countBefore)
    return;
  flatview::removeFlatPoint(flat, index, countBefore);
  ogl::RecordTable<ogl::ScenePoint> &points = scene.records.points;
  for (std::int32_t n = 1; n <= points.count; ++n) {
    std::int32_t &name = points.at[n].look.name;
    if (name > 0)
      name = numberAfterRemoval(name, index, countBefore);
  }
}
