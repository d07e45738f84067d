// The step works in the state's fixed tables only: counted over a thousand
// running steps, with kicks, it asks the heap for nothing.
#include "simulation/builder.h"
#include "simulation/time_step.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

bool counting = false;
long allocations = 0;

void *allocate(std::size_t size) {
  if (counting)
    ++allocations;
  if (void *p = std::malloc(size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}

} // namespace

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void *operator new(std::size_t size, std::align_val_t align) {
  if (counting)
    ++allocations;
  const std::size_t a = static_cast<std::size_t>(align);
  if (void *p = std::aligned_alloc(a, (size + a - 1) / a * a))
    return p;
  throw std::bad_alloc();
}
void *operator new[](std::size_t size, std::align_val_t align) {
  return operator new(size, align);
}
void operator delete(void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace {

long allocationsDuring(void (*work)(physik::State &), physik::State &state) {
  allocations = 0;
  counting = true;
  work(state);
  counting = false;
  return allocations;
}

TEST(AllocationTest, TheCounterSeesAnAllocation) {
  auto state = std::make_unique<physik::State>();
  const long seen = allocationsDuring(
      [](physik::State &) {
        std::vector<int> numbers(10);
        numbers[3] = 1;
        ASSERT_EQ(numbers[3], 1);
      },
      *state);
  EXPECT_GT(seen, 0);
}

TEST(AllocationTest, AThousandRunningStepsAllocateNothing) {
  auto state = std::make_unique<physik::State>();
  Vektor::initUnitFrame(state->unitFrame);
  physik::initSimulation(*state, nullptr);
  state->paused = physik::flagFalse;
  state->attractionMode = 2;
  const long seen = allocationsDuring(
      [](physik::State &s) {
        for (int k = 1; k <= 1000; ++k) {
          if (k % 100 == 0)
            physik::requestShake(s);
          physik::stepSimulation(s);
        }
      },
      *state);
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(state->stepCount, 1000);
}

} // namespace
