/*
 * Turns the pull of a state into one CSV line: force and displacement each get their length, are
 * checked as floats and then written. A state without a pull adds no line. open comes first, as it
 * writes the header above the rows.
 */
#include "run/pull_log.h"

#include "files/float_text.h"
#include "simulation/pull.h"

#include <array>
#include <cmath>

namespace run {

namespace {

// The components and the length, rounded to a float.
std::array<float, 4> withLength(const Vektor::Vector3 &v) {
  // Squared in double: 1e30 squared is 1e60, too large for a float.
  const double length =
      std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
  // Finite components can have a length that no float holds: 3e38, 3e38 and 0 give about 4.2e38,
  // which allFinite then refuses.
  return {v.x, v.y, v.z, static_cast<float>(length)};
}

bool allFinite(const std::array<float, 4> &values) {
  for (const float value : values)
    if (!std::isfinite(value))
      return false;
  return true;
}

void writeValues(std::ostream &out, const std::array<float, 4> &values) {
  files::FloatText text;
  for (const float value : values)
    out << ',' << files::shortestFloat(value, text);
}

} // namespace

std::string PullLog::open(const std::string &path) {
  if (std::string error = file_.open(path); !error.empty())
    return error;
  file_.beginWrite();
  file_.out() << "step,particle,force_x,force_y,force_z,force,"
                 "displacement_x,displacement_y,displacement_z,displacement\n";
  return file_.stillGood() ? std::string() : error();
}

Row PullLog::writeRow(const physik::SimulationState &sim) {
  // No pull is no failure, but an earlier write error is still reported.
  if (!physik::pulling(sim))
    return file_.rowWritten();
  const std::array<float, 4> force = withLength(physik::pullForce(sim));
  const std::array<float, 4> displacement =
      withLength(physik::pullDisplacement(sim));
  if (!allFinite(force))
    return beyondFloat("the pulling force", sim.stepCount, "is");
  if (!allFinite(displacement))
    return beyondFloat("the pulled particle's displacement", sim.stepCount,
                       "is");
  file_.beginWrite();
  std::ostream &out = file_.out();
  out << sim.stepCount << ',' << sim.pull.particle;
  writeValues(out, force);
  writeValues(out, displacement);
  out << '\n';
  return file_.rowWritten();
}

} // namespace run
