#include "platform/bounded_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

#include "platform/leak_check.h"
#include "platform/quitting.h"
#include "platform/sanitizer_build.h"

extern char** environ;

namespace quorvel {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest sleep between two looks at the child when the kernel cannot signal its end.
constexpr milliseconds kPollInterval{40};

// Reads what is available; false once the pipe is at its end or broken.
bool drain(int fd, ChildResult& result, std::size_t cap) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      const std::size_t room = cap - std::min(cap, result.output.size());
      const std::size_t kept = std::min(room, static_cast<std::size_t>(n));
      result.output.append(buffer, kept);
      if (kept < static_cast<std::size_t>(n)) result.truncated = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

// The child's wait status once it has ended, nothing while it runs; Lost is reported through `lost`.
std::optional<int> ended(pid_t pid, bool& lost) {
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid) return status;
  if (r < 0) lost = true;
  return std::nullopt;
}

void set_end(ChildResult& result, int status) {
  if (WIFEXITED(status)) {
    result.end = ChildResult::End::Exited;
    result.code = WEXITSTATUS(status);
  } else {
    result.end = ChildResult::End::Signalled;
    result.code = WIFSIGNALED(status) ? WTERMSIG(status) : -1;
  }
}

// The inherited environment with `extra` entries replacing those of the same name.
std::vector<char*> child_environment(const std::vector<std::string>& extra) {
  std::vector<char*> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view name(*entry, std::strcspn(*entry, "="));
    const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& e) {
      return e.size() > name.size() && e.compare(0, name.size(), name) == 0 && e[name.size()] == '=';
    });
    if (!replaced) env.push_back(*entry);
  }
  for (const auto& entry : extra) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  return env;
}

// Makes `fd` the descriptor `target` that survives exec (dup2 keeps close-on-exec when they are equal).
bool move_to(int fd, int target) {
  if (fd == target) return fcntl(fd, F_SETFD, 0) == 0;
  return dup2(fd, target) >= 0;
}

// Caps the private memory (heap, anonymous mappings, stacks) the process may take; 0 sets no cap.
bool cap_memory(std::uint64_t memory) {
  if (memory == 0) return true;
  const rlimit cap{memory, memory};
  return setrlimit(RLIMIT_DATA, &cap) == 0;
}

// The number after `field` ("VmData:", "Threads:") in this process's status; 0 when it cannot be
// read. Reads with system calls alone, for the child of a process with threads.
std::uint64_t status_number(const char* field) {
  const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[4096];
  ssize_t n;
  do {
    n = read(fd, text, sizeof text - 1);
  } while (n < 0 && errno == EINTR);
  close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  const char* line = std::strstr(text, field);
  if (!line) return 0;
  std::uint64_t number = 0;
  for (line += std::strlen(field); *line == ' ' || *line == '\t'; ++line) {
  }
  for (; *line >= '0' && *line <= '9'; ++line) number = number * 10 + std::uint64_t(*line - '0');
  return number;
}

// The private memory this process holds (VmData), in bytes; 0 when it cannot be read.
std::uint64_t private_memory() { return status_number("VmData:") * 1024; }

// The forked child's way to `program`: only async-signal-safe calls until exec. Standard input
// becomes `in` unless it is -1 (then it is inherited). A failure before the program runs is
// reported as one byte on `failed` (closed by exec).
[[noreturn]] void start_child(pid_t parent, const char* program, char* const* argv, char* const* env, int in, int out,
                              int failed, std::uint64_t memory) {
  die_with_parent(parent);
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if ((in < 0 || move_to(in, STDIN_FILENO)) && move_to(out, STDOUT_FILENO) && null_fd >= 0 &&
      dup2(null_fd, STDERR_FILENO) >= 0 && cap_memory(memory)) {
    sigset_t no_signals;
    sigemptyset(&no_signals);
    sigprocmask(SIG_SETMASK, &no_signals, nullptr);
    signal(SIGPIPE, SIG_DFL);
    execve(program, argv, env);
  }
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(failed, &byte, 1);
  _exit(127);
}

// True when the child reported that its program could not be started.
bool start_failed(int failed) {
  char byte;
  ssize_t n;
  do {
    n = read(failed, &byte, 1);
  } while (n < 0 && errno == EINTR);
  return n > 0;
}

// Starts `program` with `args` on `in` (-1: inherited) and `out`, standard error discarded, its
// memory capped at `memory` bytes (0: not capped); its process id, or -1 when it could not be
// started (then nothing is left to reap).
pid_t start_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& extra_env, int in, int out, std::uint64_t memory = 0) {
  const std::string name = program.string();
  std::vector<char*> argv{const_cast<char*>(name.c_str())};
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  int failed_fds[2];
  if (pipe2(failed_fds, O_CLOEXEC) != 0) return -1;
  UniqueFd failed_read(failed_fds[0]);
  UniqueFd failed_write(failed_fds[1]);

  const auto env = child_environment(extra_env);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) start_child(parent, name.c_str(), argv.data(), env.data(), in, out, failed_write.get(), memory);
  failed_write.reset();
  if (start_failed(failed_read.get())) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return -1;
  }
  return pid;
}

}  // namespace

void die_with_parent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
}

void kill_and_reap(pid_t pid) {
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

ChildResult watch_child(pid_t pid, int out_fd, milliseconds limit, std::size_t cap, OnQuitting on_quitting) {
  const UniqueFd out(out_fd);
  // Readable when the child ends, so that its end is seen at once; -1 on kernels without it.
  const UniqueFd child(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
  fcntl(out.get(), F_SETFL, fcntl(out.get(), F_GETFL) | O_NONBLOCK);
  const auto deadline = Clock::now() + limit;

  ChildResult result;
  bool open = true;
  for (;;) {
    bool lost = false;
    if (const auto status = ended(pid, lost)) {
      // Its writes are done, so what it wrote is read or waiting in the pipe; a process it left
      // behind holding the pipe open is not waited for.
      if (open) drain(out.get(), result, cap);
      set_end(result, *status);
      return result;
    }
    if (lost) {  // someone else reaped it: its number may already name another process
      result.end = ChildResult::End::Lost;
      return result;
    }
    const auto now = Clock::now();
    if (now >= deadline || (on_quitting == OnQuitting::kill && quitting())) {  // a child never keeps the program from ending
      kill_and_reap(pid);
      result.end = ChildResult::End::TimedOut;
      return result;
    }
    const auto wait = std::min<milliseconds>(kPollInterval, std::chrono::ceil<milliseconds>(deadline - now));
    pollfd fds[2];
    nfds_t count = 0;
    if (open) fds[count++] = {out.get(), POLLIN, 0};
    if (child.ok()) fds[count++] = {child.get(), POLLIN, 0};
    poll(fds, count, static_cast<int>(wait.count()));
    if (open) open = drain(out.get(), result, cap);
  }
}

ChildResult run_program(const std::filesystem::path& program, const std::vector<std::string>& args, milliseconds limit,
                        std::size_t cap, const std::vector<std::string>& extra_env, std::uint64_t memory) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
  UniqueFd read_end(pipe_fds[0]);
  UniqueFd write_end(pipe_fds[1]);
  const pid_t pid = start_program(program, args, extra_env, -1, write_end.get(), memory);
  write_end.reset();  // the child holds the only write end now, so its end closes the pipe
  if (pid < 0) return {};
  return watch_child(pid, read_end.release(), limit, cap);
}

ChildResult run_forked(const std::function<int(int out)>& work, milliseconds limit, std::size_t cap,
                       std::uint64_t memory) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
  UniqueFd read_end(pipe_fds[0]);
  UniqueFd write_end(pipe_fds[1]);
  const pid_t parent = getpid();
  // A sanitizer build checks the child's leaks as a normal end would, when they are its own: the
  // child has only the forking thread, and what other threads held on their stacks would count as
  // leaked in it.
  const bool check_leaks = kSanitizerBuild && status_number("Threads:") == 1;
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    die_with_parent(parent);
    read_end.reset();
    if (memory != 0) {
      const std::uint64_t shared = private_memory();
      if (shared == 0 || !cap_memory(shared + memory)) _exit(127);
    }
    int status = 0;
    try {
      status = work(write_end.get());
    } catch (const std::bad_alloc&) {
      status = kOutOfMemoryExit;
    } catch (...) {
      status = 70;
    }
    if (check_leaks) check_for_leaks();
    _exit(status);
  }
  write_end.reset();
  return watch_child(pid, read_end.release(), limit, cap);
}

ConversingChild start_conversing_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                                         const std::vector<std::string>& extra_env, std::uint64_t memory) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return {};
  UniqueFd ours(fds[0]);
  const UniqueFd theirs(fds[1]);
  const pid_t pid = start_program(program, args, extra_env, theirs.get(), theirs.get(), memory);
  if (pid < 0) return {};
  return {pid, std::move(ours)};
}

}  // namespace quorvel
