// The flat view runs after every step and the gauge on every tick: neither
// may allocate.
#include "flat_state.h"

#include "simulation/builder.h"
#include "simulation/flat_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocationCount{0};
} // namespace

// Out of line, so that the compiler does not pair an inlined malloc with a
// delete elsewhere and warn about a mismatch.
[[gnu::noinline]] void *operator new(std::size_t size) {
  ++allocationCount;
  if (void *memory = std::malloc(size ? size : 1))
    return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void *memory) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete(void *memory, std::size_t) noexcept {
  std::free(memory);
}

namespace {

class SilentPicture final : public physik::Picture {
public:
  double scaleWidth() const override { return 425; }
  double scaleHeight() const override { return 305; }
  void clear() override {}
  void printNumber(double) override {}
  void line(double, double, double, double) override {}
  void line(double, double, double, double, physik::Rgb) override {}
  void box(double, double, double, double, physik::Rgb) override {}
  void circle(double, double, double, physik::Rgb) override {}
  void point(double, double) override {}
};

TEST(FlatViewAllocation, DrawingsOfTheStartAssemblyAllocateNothing) {
  auto state = flattest::startState();
  SilentPicture picture;
  physik::initSimulation(*state, &picture);
  ASSERT_EQ(state->particleCount, 92);

  const long before = allocationCount;
  physik::drawFlatView(*state, picture);
  physik::drawAxisGauge(*state, picture);
  EXPECT_EQ(allocationCount - before, 0);
}

} // namespace
