// The threads of this process as the kernel lists them, for tests that wait until the short-lived
// threads the application starts (a notice's post, a click's action) have ended. A new thread
// carries the name of the thread that started it until it names itself, so long-lived test threads
// name themselves (AppFixture's do) to stay apart from those.
#pragma once

#include <string>
#include <vector>

namespace quorvel::testing {

// The kernel's name of the calling thread (at most 15 bytes).
std::string own_thread_name();

// The kernel's names of every other thread of the process.
std::vector<std::string> other_thread_names();

// True once no other thread is named `name` or, with `or_unnamed_yet`, carries the calling thread's
// name (a thread it started that has not named itself yet); false, with a test failure that begins
// with `what`, when some still is after kPatience.
bool wait_for_threads_to_end(const std::string& name, const std::string& what, bool or_unnamed_yet = true);

}  // namespace quorvel::testing
