// The failure hook of set-up: fatal signals and exceptions that escape a thread (std::terminate)
// write the crash record; the terminate handler installed before still runs afterwards.
#pragma once

namespace quorvel {

// Installs the hook once.
void install_failure_hook();
bool failure_hook_installed();

}  // namespace quorvel
