// Work on a thread of its own for the life of that work (permission requests, installing the
// file-manager actions, the background loop): a failure inside it is recorded like every thread
// failure and ends only that thread.
#pragma once

#include <functional>
#include <string_view>

namespace quorvel {

// Starts `body` on a new detached thread named `name`.
void start_guarded_thread(std::string_view name, std::function<void()> body);

}  // namespace quorvel
