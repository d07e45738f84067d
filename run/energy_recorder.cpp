#include "run/energy_recorder.h"

#include "series/energy_csv.h"
#include "simulation/energy.h"

#include <cerrno>
#include <cstring>

namespace run {

namespace {

// The system's word for a failure; a stream that failed without one (a
// formatting error) still says that it failed.
std::string reason(int error) {
  return error != 0 ? std::strerror(error) : "the stream failed";
}

} // namespace

std::string EnergyRecorder::open(const std::string &path,
                                 const physik::SimulationState &sim) {
  path_ = path;
  error_.clear();
  errno = 0;
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_.is_open()) {
    error_ = path + ": cannot create it: " + reason(errno);
    return error_;
  }
  series::writeEnergyCsvHeader(out_);
  if (!writeRow(sim))
    return error();
  return {};
}

bool EnergyRecorder::writeRow(const physik::SimulationState &sim) {
  return writeRow(sim.stepCount, physik::computeEnergies(sim));
}

bool EnergyRecorder::writeRow(std::int64_t step,
                              const physik::Energies &energies) {
  errno = 0;
  series::writeEnergyCsvRow(out_, step, energies);
  return stillGood();
}

bool EnergyRecorder::stillGood() {
  if (out_)
    return true;
  // The first failure names the reason; the stream stays failed after it.
  if (error_.empty())
    error_ = path_ + ": write failed: " + reason(errno);
  return false;
}

std::string EnergyRecorder::close() {
  errno = 0;
  out_.flush();
  bool ok = stillGood();
  out_.close();
  ok = ok && stillGood();
  return ok ? std::string() : error_;
}

} // namespace run
