// SIGINT and SIGTERM as a request to quit: the signal handler only writes to a pipe, and a
// thread of its own turns that into a call of the handler, outside signal context. Children
// started later get the default handling back (handlers are reset by exec).
#pragma once

#include <functional>

namespace quorvel {

// Installs the handlers once; the first call's handler is the one used.
void on_exit_signals(std::function<void()> handler);

}  // namespace quorvel
