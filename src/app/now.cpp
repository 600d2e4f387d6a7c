/*
 * Keeps one process-wide clock pointer, atomic for readers on other threads, with a system clock
 * standing in while it is null.
 */
#include "app/now.h"

#include <atomic>

namespace quorvel {
namespace {

std::atomic<const Clock*> started_with{nullptr};

const Clock& process_clock() {
  static const SystemClock before_start;
  const Clock* clock = started_with.load();
  return clock ? *clock : before_start;
}

}  // namespace

void use_process_clock(const Clock& clock) {
  const Clock* expected = nullptr;
  // Swaps only while the pointer is still null.
  started_with.compare_exchange_strong(expected, &clock);
}

int64_t now_unix_seconds() { return process_clock().now_unix(); }

}  // namespace quorvel
