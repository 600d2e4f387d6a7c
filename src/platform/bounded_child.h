// Child processes with a hard time limit and a cap on the output kept: used by the text-recognition
// runner. Whatever happens, a child started or watched here ends reaped (exited, or killed with
// SIGKILL at the limit). Also the start of a long-lived child that is talked to over its standard
// input and output (the PDF text server), which its owner ends. Thread-safe; blocks only the
// calling thread.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/unique_fd.h"

namespace quorvel {

struct ChildResult {
  enum class End { Exited, Signalled, TimedOut, NotStarted, Lost };
  End end = End::NotStarted;
  int code = -1;             // exit status (Exited) or signal number (Signalled)
  std::string output;        // the first `cap` bytes of what the child wrote
  bool truncated = false;    // the child wrote more than `cap` bytes

  bool exited_with(int status) const { return end == End::Exited && code == status; }
};

// Whether a child being watched is killed when the program begins quitting (platform/quitting.h).
enum class OnQuitting { kill, wait };

// Collects what child `pid` writes to `out_fd` (the read end of its output pipe; closed here) until
// the child has ended, or until `limit` has passed or, unless told to wait, the program is quitting:
// then the child is killed and reaped, and the result is TimedOut. Lost when the child's state cannot be read.
ChildResult watch_child(pid_t pid, int out_fd, std::chrono::milliseconds limit, std::size_t cap,
                        OnQuitting on_quitting = OnQuitting::kill);

// For a freshly forked child, before anything else: the kernel kills it with SIGKILL when the
// thread that forked it ends (so when the program dies, even by SIGKILL); if that parent died
// before this call, the child leaves at once. Async-signal-safe.
void die_with_parent(pid_t parent);

// Starts `program` (an absolute path, never looked up or passed to a shell) with `args` after its
// name, standard output piped, standard error discarded, standard input and environment inherited
// (with `extra_env`, "NAME=value" entries, set on top), and watches it as above. With `memory`, the
// program may take no more than that many bytes of memory of its own (a program that decodes outside
// input: what it would take beyond fails in it). The child dies with the calling thread
// (die_with_parent), which waits for it here anyway.
ChildResult run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                        std::chrono::milliseconds limit, std::size_t cap, const std::vector<std::string>& extra_env = {},
                        std::uint64_t memory = 0);

// The exit status of a child of run_forked whose work ran out of memory (std::bad_alloc).
inline constexpr int kOutOfMemoryExit = 86;

// Runs `work` in a forked copy of this process (no other program is started), which dies with the
// calling thread; `work` writes its answer to the descriptor it is given and returns the child's
// exit status. With `memory`, the child may take that many bytes of memory beyond what it shares
// with this process: what `work` would take beyond fails in it. Watched as watch_child does.
ChildResult run_forked(const std::function<int(int out)>& work, std::chrono::milliseconds limit, std::size_t cap,
                       std::uint64_t memory);

// A child whose standard input and output are both the other end of `fd` (a socket, close-on-exec,
// so writing to it after the child has gone fails with EPIPE when sent with MSG_NOSIGNAL).
// pid is -1 when the program could not be started.
struct ConversingChild {
  pid_t pid = -1;
  UniqueFd fd{-1};
};

// Starts `program` as run_program does (argv only, standard error discarded, environment with
// `extra_env` on top, memory capped at `memory` bytes unless 0, dying with the calling thread) but
// returns at once with the child running; the caller ends it and must reap it (kill_and_reap, or
// watch_child after closing its input).
ConversingChild start_conversing_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                                         const std::vector<std::string>& extra_env = {}, std::uint64_t memory = 0);

// Kills child `pid` with SIGKILL and waits until it is reaped.
void kill_and_reap(pid_t pid);

}  // namespace quorvel
