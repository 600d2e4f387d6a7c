/*
 * Polls on the steady clock, so changes to the wall clock don't move the deadline.
 */
#include "support/patience.h"

#include <thread>

namespace quorvel::testing {

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    // Checked after the condition, so even a zero limit tests it once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace quorvel::testing
