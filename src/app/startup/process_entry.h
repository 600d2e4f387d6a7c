// The first steps of the process, before anything else runs: the standard descriptors are open
// (a closed one is reopened on /dev/null), SIGPIPE is ignored so that writing to a closed socket
// is an error instead of the end, and the thread is named "main".
#pragma once

#include <string>
#include <vector>

namespace quorvel {

void prepare_process();

// argv as texts, the program first.
std::vector<std::string> process_args(int argc, char** argv);

// Ends the process at once with `code`, after flushing standard output and error; threads still
// running are not waited for.
[[noreturn]] void exit_process(int code);

}  // namespace quorvel
