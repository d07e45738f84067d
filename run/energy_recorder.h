// The energies as an output of a run: one CSV row at the start and one
// for each state asked for after, in the form the plot window exports.
// Energies beyond the range of a float are no row (run/csv_file.h).
#pragma once

#include "run/csv_file.h"
#include "simulation/energy.h"

#include <string>

namespace run {

class EnergyRecorder {
public:
  // Creates or empties the file and writes the header. Returns an empty
  // string or what went wrong, naming the file.
  std::string open(const std::string &path);
  bool isOpen() const { return file_.isOpen(); }
  // One row of the state.
  Row writeRow(const physik::SimulationState &sim);
  // Flushes and closes; returns an empty string or what went wrong.
  std::string close() { return file_.close(); }
  // What went wrong first, naming the file and the system's reason.
  const std::string &error() const { return file_.error(); }

private:
  CsvFile file_;
};

} // namespace run
