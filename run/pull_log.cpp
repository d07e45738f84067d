#include "run/pull_log.h"

#include "files/float_text.h"
#include "simulation/pull.h"

#include <cmath>

namespace run {

namespace {

// The components and the length, rounded to a float.
void writeVector(std::ostream &out, const Vektor::Vector3 &v) {
  files::FloatText text;
  for (const float c : {v.x, v.y, v.z})
    out << ',' << files::shortestFloat(c, text);
  const double length =
      std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
  out << ',' << files::shortestFloat(static_cast<float>(length), text);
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

bool PullLog::writeRow(const physik::SimulationState &sim) {
  if (!physik::pulling(sim))
    return file_.stillGood();
  file_.beginWrite();
  std::ostream &out = file_.out();
  out << sim.stepCount << ',' << sim.pull.particle;
  writeVector(out, physik::pullForce(sim));
  writeVector(out, physik::pullDisplacement(sim));
  out << '\n';
  return file_.stillGood();
}

} // namespace run
