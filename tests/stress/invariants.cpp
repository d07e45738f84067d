/*
 * Turns broken rules into text: each check tests its rules in turn and returns a description of
 * the first one that fails. Within a check the order matters, because a count is held against its
 * limit before a loop runs up to it, and later rules lean on earlier ones. The checks only read
 * what they are given and keep nothing between calls.
 */
#include "invariants.h"

#include "simulation/time_step.h"

#include <cmath>
#include <sstream>

namespace stress {

namespace {

bool finite(const Vektor::Vector3 &v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Particles are numbered from 1, so with 92 particles 1 and 92 are live while 0 and 93 are not.
bool live(int index, const physik::SimulationState &sim) {
  return index >= 1 && index <= sim.particleCount;
}

// Reads one direction of the pair only, which is enough once the table is known to be symmetric.
// The indices are not checked here, so callers make sure of them first.
bool bonded(const physik::SimulationState &sim, int i, int j) {
  return sim.bonds[i][j] == 1;
}

// Streams the parts one after another with nothing between them, so the spaces have to be in the
// texts: say("particleCount ", -1) gives "particleCount -1".
template <typename... Parts> std::string say(const Parts &...parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

} // namespace

// The whole text has to match, so a known message with anything added to it is refused.
bool isProgramMessage(std::string_view text) {
  return text == "alarm" || text == "Could not retrieve pixel format!" ||
         text == "dreieck aus mindestens einem oglpunkt mit oglix=0 erstellt" ||
         text == physik::nonFiniteStopMessage;
}

std::string checkSimulation(const physik::SimulationState &sim) {
  const int n = sim.particleCount;
  if (n < 0 || n > physik::maxParticles)
    return say("particleCount ", n);
  // Visiting j > i compares each pair once; the triangle check below relies on this symmetry.
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      if (sim.bonds[i][j] != sim.bonds[j][i])
        return say("bonds(", i, ", ", j, ") = ", sim.bonds[i][j], " but bonds(",
                   j, ", ", i, ") = ", sim.bonds[j][i]);
  if (sim.triangleCount < 0 || sim.triangleCount > physik::maxTriangles)
    return say("triangleCount ", sim.triangleCount);
  for (int t = 1; t <= sim.triangleCount; ++t) {
    const physik::TriangleRef &tri = sim.triangles[t];
    const bool corners = live(tri.a, sim) && live(tri.b, sim) &&
                         live(tri.c, sim) && tri.a != tri.b && tri.b != tri.c &&
                         tri.a != tri.c;
    // The corners are tested first: || stops there, so a corner that is not live never indexes the
    // bond table.
    if (!corners || !bonded(sim, tri.a, tri.b) || !bonded(sim, tri.b, tri.c) ||
        !bonded(sim, tri.a, tri.c))
      return say("triangle ", t, " (", tri.a, ", ", tri.b, ", ", tri.c, ") of ",
                 n, " particles");
  }
  for (int i = 1; i <= n; ++i) {
    const physik::Particle &p = sim.particles[i];
    if (!finite(p.position) || !finite(p.velocity) || !finite(sim.forces[i]))
      return say("particle ", i, " not finite: position (", p.position.x, ", ",
                 p.position.y, ", ", p.position.z, ") velocity (", p.velocity.x,
                 ", ", p.velocity.y, ", ", p.velocity.z, ") force (",
                 sim.forces[i].x, ", ", sim.forces[i].y, ", ", sim.forces[i].z,
                 ")");
  }
  // A pull holds a live particle and pulls toward a finite point; without
  // one, nothing of it is left.
  const physik::Pull &pull = sim.pull;
  if (pull.active ? !live(pull.particle, sim) || !finite(pull.anchor) ||
                        !finite(pull.start)
                  : !(pull == physik::Pull{}))
    return say("pull of particle ", pull.particle, " (active ", pull.active,
               ") with ", n, " particles");
  return {};
}

std::string checkWindowNumbers(const physik::SimulationState &sim,
                               const ogl::Scene &scene,
                               std::int32_t selectedParticle,
                               std::int32_t pointedParticle,
                               float fieldOfView) {
  const int n = sim.particleCount;
  // 0 is let through here, unlike in live(), since it stands for no particle being selected.
  if (selectedParticle < 0 || selectedParticle > n)
    return say("selectedParticle ", selectedParticle, " of ", n);
  if (pointedParticle < 0 || pointedParticle > n)
    return say("pointedParticle ", pointedParticle, " of ", n);
  const ogl::SceneRecords &records = scene.records;
  const std::int32_t items = ogl::itemCount(records);
  if (items < 0 || items > ogl::maxItems)
    return say("item count ", items);
  const struct {
    const char *kind;
    const ogl::DrawList &list;
    std::int32_t records;
  } lists[] = {{"points", records.drawnPoints, records.points.count},
               {"lines", records.drawnLines, records.lines.count},
               {"triangles", records.drawnTriangles, records.triangles.count}};
  for (const auto &l : lists) {
    // A drawn list picks from the records by number, so it may be shorter than them but not
    // longer.
    if (l.list.count < 0 || l.list.count > l.records)
      return say("drawn ", l.kind, " ", l.list.count, " of ", l.records);
    for (int k = 1; k <= l.list.count; ++k)
      if (l.list.numbers[k] < 1 || l.list.numbers[k] > l.records)
        return say("drawn ", l.kind, "(", k, ") = ", l.list.numbers[k], " of ",
                   l.records);
  }
  // Written as a negated range so that NaN fails too: every comparison with it is false, and
  // testing for < 10 or > 160 would let it pass.
  if (!(fieldOfView >= 10 && fieldOfView <= 160))
    return say("fieldOfView ", fieldOfView);
  return {};
}

std::string checkMessages(const std::vector<std::string> &shown) {
  for (const std::string &text : shown)
    if (!isProgramMessage(text))
      return say("message \"", text, "\"");
  return {};
}

} // namespace stress
