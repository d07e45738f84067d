#include "run/energy_recorder.h"

#include "series/energy_csv.h"
#include "simulation/energy.h"

namespace run {

std::string EnergyRecorder::open(const std::string &path,
                                 const physik::SimulationState &sim) {
  path_ = path;
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_.is_open())
    return error();
  series::writeEnergyCsvHeader(out_);
  if (!writeRow(sim))
    return error();
  return {};
}

bool EnergyRecorder::writeRow(const physik::SimulationState &sim) {
  series::writeEnergyCsvRow(out_, sim.stepCount, physik::computeEnergies(sim));
  return static_cast<bool>(out_);
}

std::string EnergyRecorder::close() {
  out_.flush();
  const bool ok = static_cast<bool>(out_);
  out_.close();
  return ok && !out_.fail() ? std::string() : error();
}

std::string EnergyRecorder::error() const {
  return path_ + ": the energies could not be written";
}

} // namespace run
