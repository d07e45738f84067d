// The flat view runs after every step and the gauge on every tick: neither
// may allocate.
#include "flat_state.h"

#include "flatview/flat_view.h"
#include "simulation/builder.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/silent_picture.h"

#include <gtest/gtest.h>

namespace {

TEST(FlatViewAllocation, DrawingsOfTheStartAssemblyAllocateNothing) {
  auto state = flattest::startState();
  testsupport::SilentPicture picture;
  physik::initSimulation(*state->sim);
  ASSERT_EQ(state->sim->particleCount, 92);

  EXPECT_EQ(testsupport::allocationsDuring([&] {
              flattest::draw(*state, picture);
              flatview::drawAxisGauge(state->view, picture);
            }),
            0);
}

} // namespace
