#include "window/particle_removal.h"

#include "simulation/removal.h"

std::int32_t numberAfterRemoval(std::int32_t number, int removed,
                                std::int32_t countBefore) {
  if (number < 1 || number > countBefore)
    return number;
  if (number == removed)
    return 0;
  return number > removed ? number - 1 : number;
}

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
  for (std::int32_t n = 1; n <= scene.oglItemCount; ++n) {
    ogl::OglItem &item = scene.oglItems[n];
    if (item.kind == ogl::pointKind && item.name > 0)
      item.name = numberAfterRemoval(item.name, index, countBefore);
  }
}
