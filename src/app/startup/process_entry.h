// The first steps of the process, before anything else runs: the standard descriptors are open
// (a closed one is reopened on /dev/null), SIGPIPE is ignored so that writing to a closed socket
// is an error instead of the end, and the thread is named "main".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/bridge/bridge_server.h"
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

// Quits as quit_promptly does, and marks that the program is to start again afterwards: the same
// executable with the same arguments (the program first). Any thread.
void restart_promptly(Shell& shell, std::filesystem::path executable, std::vector<std::string> args);

// Ends the process with `code`; after restart_promptly, replaces it by a fresh start of the
// executable instead, with every descriptor but the standard ones closed. Should that start fail,
// the failure is logged and the process ends with `code`.
[[noreturn]] void finish_process(int code);

// finish_process, except that before a restart the bridge first sends the answers already on
// their way (an installed update answers, then restarts). restart_promptly's quit bounds the
// wait should a command still be running.
[[noreturn]] void finish_process_after_answers(BridgeServer& bridge, int code);

}  // namespace quorvel
