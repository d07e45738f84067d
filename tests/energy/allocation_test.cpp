// The energies are formed in locals: asked for along a running, kicked run,
// they take nothing from the heap.
#include "simulation/builder.h"
#include "simulation/energy.h"
#include "simulation/time_step.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/start_up_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TEST(EnergyAllocationTest, EnergiesAfterEveryStepAllocateNothing) {
  auto state =
      testsupport::startUpState({.mode = physik::AttractionMode::allPairs});
  float total = 0;
  const long seen = testsupport::allocationsDuring([&] {
    for (int k = 1; k <= 300; ++k) {
      if (k % 100 == 0)
        physik::requestShake(*state);
      physik::stepSimulation(*state);
      total += physik::computeEnergies(*state).total;
    }
  });
  EXPECT_EQ(seen, 0);
  EXPECT_TRUE(std::isfinite(total));
}

} // namespace
