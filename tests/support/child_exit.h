// Waiting in a test for a child process it started to end, with a deadline of its own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace quorvel::testing {

// The child's wait status once it ends within `limit`; none when it does not, and then it has been
// killed and reaped.
std::optional<int> wait_for_child_exit(pid_t child, std::chrono::milliseconds limit);

}  // namespace quorvel::testing
