// Names of the application's threads, as the crash record reports them. A thread started by the
// application names itself (and the kernel's copy, cut to 15 bytes) through set_thread_name.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

void set_thread_name(std::string_view name);

// The name given with set_thread_name; else "main" on the process's main thread, else "unnamed".
std::string current_thread_name();

}  // namespace quorvel
