#include "tests/support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread: the tick runs on the thread that counts. Other threads (Qt's
// reader of X events, woken by any window on the shared X server, the
// renderer's own) allocate at times of their own, which a test must not see.
thread_local bool counting = false;
thread_local long allocations = 0;

void *allocate(std::size_t size) {
  if (counting)
    ++allocations;
  if (void *p = std::malloc(size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}

void *allocateAligned(std::size_t size, std::align_val_t align) {
  if (counting)
    ++allocations;
  const auto a = static_cast<std::size_t>(align);
  if (void *p = std::aligned_alloc(a, (size + a - 1) / a * a))
    return p;
  throw std::bad_alloc();
}

} // namespace

namespace testsupport {

void startCountingAllocations() {
  allocations = 0;
  counting = true;
}

long stopCountingAllocations() {
  counting = false;
  return allocations;
}

} // namespace testsupport

// Out of line, so that the compiler does not pair an inlined malloc with a
// delete elsewhere.
[[gnu::noinline]] void *operator new(std::size_t size) {
  return allocate(size);
}
[[gnu::noinline]] void *operator new[](std::size_t size) {
  return allocate(size);
}
[[gnu::noinline]] void *operator new(std::size_t size,
                                     const std::nothrow_t &) noexcept {
  if (counting)
    ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void *operator new[](std::size_t size,
                                       const std::nothrow_t &) noexcept {
  return operator new(size, std::nothrow);
}
[[gnu::noinline]] void *operator new(std::size_t size, std::align_val_t align) {
  return allocateAligned(size, align);
}
[[gnu::noinline]] void *operator new[](std::size_t size,
                                       std::align_val_t align) {
  return allocateAligned(size, align);
}
[[gnu::noinline]] void operator delete(void *p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void *p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void *p, std::size_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void *p, std::size_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void *p, std::align_val_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void *p, std::align_val_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void *p, std::size_t,
                                       std::align_val_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void *p, std::size_t,
                                         std::align_val_t) noexcept {
  std::free(p);
}
