// The flat view runs after every step and the gauge on every tick: neither
// may allocate.
#include "flat_state.h"

#include "simulation/builder.h"
#include "simulation/flat_view.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/silent_picture.h"

#include <gtest/gtest.h>

namespace {

TEST(FlatViewAllocation, DrawingsOfTheStartAssemblyAllocateNothing) {
  auto state = flattest::startState();
  testsupport::SilentPicture picture;
  physik::initSimulation(*state, &picture);
  ASSERT_EQ(state->particleCount, 92);

  EXPECT_EQ(testsupport::allocationsDuring([&] {
              physik::drawFlatView(*state, picture);
              physik::drawAxisGauge(*state, picture);
            }),
            0);
}

} // namespace
