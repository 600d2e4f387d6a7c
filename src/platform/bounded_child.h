// Child processes with a hard time limit and a cap on the output kept: used by the text-recognition
// runner and the contained PDF reader. Whatever happens, a child started or watched here ends reaped
// (exited, or killed with SIGKILL at the limit). Thread-safe; blocks only the calling thread.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {

struct ChildResult {
  enum class End { Exited, Signalled, TimedOut, NotStarted, Lost };
  End end = End::NotStarted;
  int code = -1;             // exit status (Exited) or signal number (Signalled)
  std::string output;        // the first `cap` bytes of what the child wrote
  bool truncated = false;    // the child wrote more than `cap` bytes

  bool exited_with(int status) const { return end == End::Exited && code == status; }
};

// Collects what child `pid` writes to `out_fd` (the read end of its output pipe; closed here) until
// the child has ended, or until `limit` has passed or the program is quitting (platform/quitting.h):
// then the child is killed and reaped, and the result is TimedOut. Lost when the child's state cannot be read.
ChildResult watch_child(pid_t pid, int out_fd, std::chrono::milliseconds limit, std::size_t cap);

// For a freshly forked child, before anything else: the kernel kills it with SIGKILL when the
// thread that forked it ends (so when the program dies, even by SIGKILL); if that parent died
// before this call, the child leaves at once. Async-signal-safe.
void die_with_parent(pid_t parent);

// Starts `program` (an absolute path, never looked up or passed to a shell) with `args` after its
// name, standard output piped, standard error discarded, standard input and environment inherited
// (with `extra_env`, "NAME=value" entries, set on top), and watches it as above. The child dies
// with the calling thread (die_with_parent), which waits for it here anyway.
ChildResult run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                        std::chrono::milliseconds limit, std::size_t cap, const std::vector<std::string>& extra_env = {});

}  // namespace quorvel
