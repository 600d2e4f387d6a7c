// Starting helper programs (xdg-open and the like) without waiting for them, or to read their output: argv only, never a
// shell; the child gets default signal handling and an empty signal mask, and a small thread
// reaps it so no zombie is left. Safe from any thread.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace quorvel {

// Starts argv[0] (looked up on PATH) with the arguments; answers its process id, or the error
// "couldn't start <program>: <reason>".
Result<pid_t> spawn_detached(const std::vector<std::string>& argv);

// Runs the program to its end and answers what it wrote to standard output (at most 1 MiB);
// none when it cannot start, exits with a failure or takes more than 5 seconds (it is then
// killed). Its input is empty and its errors are dropped. Waits on the caller's thread.
std::optional<std::string> captured_output(const std::vector<std::string>& argv);

}  // namespace quorvel
