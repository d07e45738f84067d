// The pull's log as CSV, for a force–displacement curve: a row for the
// state when a pull begins and for the state after every step while it
// holds its particle. Columns: the step count, the pulled particle, the
// pulling force (x, y, z and its size) and the particle's displacement from
// where the pull began (x, y, z and its length), each number the shortest
// text that reads back to the same float. A force or a displacement beyond
// the range of a float is no row (run/csv_file.h).
#pragma once

#include "run/csv_file.h"
#include "simulation/state.h"

#include <string>

namespace run {

class PullLog {
public:
  // Creates or empties the file and writes the header.
  std::string open(const std::string &path);
  bool isOpen() const { return file_.isOpen(); }
  // A row of the state, if it pulls.
  Row writeRow(const physik::SimulationState &sim);
  std::string close() { return file_.close(); }
  const std::string &error() const { return file_.error(); }

private:
  CsvFile file_;
};

} // namespace run
