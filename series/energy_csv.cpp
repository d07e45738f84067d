/*
 * Writes energy samples as CSV text, the whole series being the header followed by the same row
 * function for each sample.
 */
#include "series/energy_csv.h"

#include <charconv>
#include <initializer_list>
#include <system_error>

namespace series {

namespace {

template <class Number> void writeNumber(std::ostream &out, Number value) {
  // The longest shortest-form double has 24 characters and the longest 64-bit integer 20, so the
  // text fits.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.write(text, result.ptr - text);
}

} // namespace

void writeEnergyCsvHeader(std::ostream &out) {
  out << "time_s,step,kinetic,spring,pair,total,attraction,repulsion\n";
}

void writeEnergyCsvRow(std::ostream &out, std::int64_t step,
                       const physik::Energies &energies) {
  writeNumber(out, simulatedSeconds(step));
  out.put(',');
  writeNumber(out, step);
  // The order must match the header's columns. As a double, 0.1f would come out as
  // 0.10000000149011612.
  for (const float value :
       {energies.kinetic, energies.spring, energies.pair, energies.total,
        energies.attraction, energies.repulsion}) {
    out.put(',');
    writeNumber(out, value);
  }
  out.put('\n');
}

bool writeEnergyCsv(std::ostream &out, const EnergySeries &series) {
  writeEnergyCsvHeader(out);
  for (int i = 0; i < series.size(); ++i)
    writeEnergyCsvRow(out, series.at(i).step, series.at(i).energies);
  // Flushing brings out write errors before the stream's state is returned.
  out.flush();
  return bool(out);
}

} // namespace series
