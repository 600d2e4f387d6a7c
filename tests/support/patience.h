// How long a test waits for something another thread or process does. A busy machine can be
// twenty times slower than a quiet one, so every wait polls for its condition with a deadline of
// kPatience; a test that passes never waits for the deadline itself.
#pragma once

#include <chrono>
#include <functional>

namespace quorvel::testing {

inline constexpr std::chrono::seconds kPatience{60};

// True once `condition` holds; false when it still does not after `limit`. Polls every few
// milliseconds from the calling thread.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

}  // namespace quorvel::testing
