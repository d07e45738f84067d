/*
 * Appends a sample after dropping those in its way: adding step 498 after 500 first drops 498 to
 * 500.
 */
#include "series/energy_series.h"

namespace series {

void EnergySeries::add(std::int64_t step, const physik::Energies &energies) {
  while (count_ > 0 && newest().step >= step)
    dropNewest();
  while (count_ > 0 && step - at(0).step > shownSteps)
    dropOldest();
  if (count_ == capacity)
    dropOldest();
  samples_[(first_ + count_) % capacity] = {step, energies};
  ++count_;
}

} // namespace series
