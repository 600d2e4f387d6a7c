// How many processor cores this process may run on (its CPU affinity, so a process pinned to two
// cores sees two). Used to size worker pools. Any thread.
#pragma once

namespace quorvel {

// At least 1.
unsigned usable_cores();

}  // namespace quorvel
