// The first steps of the process, before anything else runs: the standard descriptors are open
// (a closed one is reopened on /dev/null), SIGPIPE is ignored so that writing to a closed socket
// is an error instead of the end, and the thread is named "main".
#pragma once

#include <string>
#include <vector>

#include "platform/shell.h"

namespace quorvel {

void prepare_process();

// argv as texts, the program first.
std::vector<std::string> process_args(int argc, char** argv);

// Ends the process at once with `code`, after flushing standard output and error; threads still
// running are not waited for.
[[noreturn]] void exit_process(int code);

// Asks the shell to end with 0 and marks the program quitting (platform/quitting.h), so an organise
// run stops at its next file and children are killed. Should the main thread still be held up
// after a few seconds, the process ends anyway (every move is journalled). Any thread.
void quit_promptly(Shell& shell);

}  // namespace quorvel
