/*
 * Renumbers the flat view's points, then the names in the scene's point records in place, without
 * a rebuild.
 */
#include "window/particle_removal.h"

#include "run/renumbering.h"

void renumberViewPoints(ogl::Scene &scene, flatview::FlatView &flat,
                        std::int32_t removed, std::int32_t countBefore) {
  flatview::removeFlatPoint(flat, removed, countBefore);
  ogl::RecordTable<ogl::ScenePoint> &points = scene.records.points;
  for (std::int32_t n = 1; n <= points.count; ++n) {
    std::int32_t &name = points.at[n].look.name;
    // Zero names no particle, so a point already without one stays so.
    if (name > 0)
      name = run::numberAfterRemoval(name, removed, countBefore);
  }
}
