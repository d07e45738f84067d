/*
 * Writes the energies of a state as CSV through CsvFile, which keeps the first failure and its
 * reason.
 */
#include "run/energy_recorder.h"

#include "series/energy_csv.h"
#include "simulation/energy.h"

namespace run {

std::string EnergyRecorder::open(const std::string &path) {
  if (std::string error = file_.open(path); !error.empty())
    return error;
  file_.beginWrite();
  series::writeEnergyCsvHeader(file_.out());
  return file_.stillGood() ? std::string() : error();
}

Row EnergyRecorder::writeRow(const physik::SimulationState &sim) {
  const physik::Energies energies = physik::computeEnergies(sim);
  // Checked before anything reaches the stream, so a refused row leaves no partial line and
  // error() unchanged.
  if (!physik::allFinite(energies))
    return beyondFloat("the energies", sim.stepCount, "are");
  file_.beginWrite();
  series::writeEnergyCsvRow(file_.out(), sim.stepCount, energies);
  return file_.rowWritten();
}

} // namespace run
