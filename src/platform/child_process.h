// Starting helper programs (xdg-open and the like) without waiting for them: argv only, never a
// shell; the child gets default signal handling and an empty signal mask, and a small thread
// reaps it so no zombie is left. Safe from any thread.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/result.h"

namespace quorvel {

// Starts argv[0] (looked up on PATH) with the arguments; answers its process id, or the error
// "couldn't start <program>: <reason>".
Result<pid_t> spawn_detached(const std::vector<std::string>& argv);

}  // namespace quorvel
