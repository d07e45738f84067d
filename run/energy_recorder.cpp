#include "run/energy_recorder.h"

#include "series/energy_csv.h"
#include "simulation/energy.h"

namespace run {

std::string EnergyRecorder::open(const std::string &path,
                                 const physik::SimulationState &sim) {
  if (std::string error = file_.open(path); !error.empty())
    return error;
  file_.beginWrite();
  series::writeEnergyCsvHeader(file_.out());
  if (!writeRow(sim))
    return error();
  return {};
}

bool EnergyRecorder::writeRow(const physik::SimulationState &sim) {
  return writeRow(sim.stepCount, physik::computeEnergies(sim));
}

bool EnergyRecorder::writeRow(std::int64_t step,
                              const physik::Energies &energies) {
  file_.beginWrite();
  series::writeEnergyCsvRow(file_.out(), step, energies);
  return file_.stillGood();
}

} // namespace run
