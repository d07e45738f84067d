// The energies as an output of a run: one CSV row at the start and one
// for each state asked for after, in the form the plot window exports.
#pragma once

#include "simulation/energy.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace run {

class EnergyRecorder {
public:
  // Creates or empties the file and writes the header and the row of the
  // starting state. Returns an empty string or what went wrong, naming the
  // file.
  std::string open(const std::string &path, const physik::SimulationState &sim);
  bool isOpen() const { return out_.is_open(); }
  // One row of the state; false once a write failed.
  bool writeRow(const physik::SimulationState &sim);
  // One row of energies formed elsewhere, for the state at step `step`.
  bool writeRow(std::int64_t step, const physik::Energies &energies);
  // Flushes and closes; returns an empty string or what went wrong.
  std::string close();
  // What went wrong first, naming the file and the system's reason.
  const std::string &error() const { return error_; }

private:
  // Whether the stream is still good; notes the first failure.
  bool stillGood();

  std::ofstream out_;
  std::string path_;
  std::string error_;
};

} // namespace run
