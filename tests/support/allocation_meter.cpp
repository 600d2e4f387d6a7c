#include "support/allocation_meter.h"

#include <atomic>
#include <cstdint>

#include "platform/sanitizer_build.h"

namespace {

std::atomic<bool> metering{false};
std::atomic<size_t> largest{0};

void note(size_t size) {
  if (!metering.load(std::memory_order_relaxed)) return;
  size_t seen = largest.load(std::memory_order_relaxed);
  while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
}

}  // namespace

#ifdef QUORVEL_ADDRESS_SANITIZER
// The sanitizer's allocator serves every request (its runtime defines malloc); it tells a hook of
// each one it served, and ends the program on one it cannot.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
namespace {
void on_malloc(const volatile void*, size_t size) { note(size); }
[[maybe_unused]] const bool hooked = __sanitizer_install_malloc_and_free_hooks(on_malloc, nullptr) != 0;
}  // namespace
#else
// glibc's allocator under its own names: these definitions take the program's requests (libraries'
// included) first, and hand each on.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);

void* malloc(size_t size) {
  note(size);
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  size_t bytes = 0;
  note(__builtin_mul_overflow(count, size, &bytes) ? SIZE_MAX : bytes);
  return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
  note(size);
  return __libc_realloc(block, size);
}
}
#endif

namespace quorvel::testing {

size_t largest_allocation_during(const std::function<void()>& work) {
  largest = 0;
  metering = true;
  work();
  metering = false;
  return largest;
}

}  // namespace quorvel::testing
