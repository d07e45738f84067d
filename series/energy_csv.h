// Energies as CSV: a header line, then one line per sample with the
// simulated time in seconds, the step and the energies (in units of the
// step's force times its unit of length), every number in the shortest form
// that reads back to the same float. Plain streams, so that the window's
// export and a run without a window write the same text.
#pragma once

#include "series/energy_series.h"

#include <cstdint>
#include <ostream>

namespace series {

void writeEnergyCsvHeader(std::ostream &out);
void writeEnergyCsvRow(std::ostream &out, std::int64_t step,
                       const physik::Energies &energies);
// Header and every sample, oldest first. False when the stream failed.
bool writeEnergyCsv(std::ostream &out, const EnergySeries &series);

} // namespace series
