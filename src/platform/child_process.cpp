#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

extern char** environ;

namespace quorvel {
namespace {

// Reaps one child; only this thread waits for it.
void reap_in_background(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// Starts the program with the given descriptor actions (none: inherited ones).
Result<pid_t> spawn(const std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions) {
  if (argv.empty()) return fail("couldn't start a program: no program given");
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);  // ignored in this process, not in its children
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int error = ::posix_spawnp(&pid, args[0], actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return fail("couldn't start " + argv[0] + ": " + std::strerror(error));
  return pid;
}

// Reads the descriptor until its end, `limit` bytes or the deadline; false when cut short.
bool read_until_end(int fd, std::string& out, size_t limit, std::chrono::steady_clock::time_point deadline) {
  char buffer[4096];
  while (out.size() < limit) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0 && errno != EINTR) return false;
    if (n > 0) out.append(buffer, static_cast<size_t>(n));
  }
  return false;
}

// Waits for the child to end until the deadline, then kills it; answers its wait status. A child
// may close its output and still run on, so the end of its output is no sign of its own end.
int wait_until(pid_t pid, std::chrono::steady_clock::time_point deadline) {
  int status = -1;
  const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  while (true) {
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    pollfd readable{process, POLLIN, 0};
    if (process < 0 || ::poll(&readable, 1, static_cast<int>(left.count())) < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // no process descriptor: look again soon
    }
  }
  if (process >= 0) ::close(process);
  return status;
}

}  // namespace

Result<pid_t> spawn_detached(const std::vector<std::string>& argv) {
  auto pid = spawn(argv, nullptr);
  if (pid) reap_in_background(*pid);
  return pid;
}

std::optional<std::string> captured_output(const std::vector<std::string>& argv) {
  constexpr size_t kLimit = 1 << 20;
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto pid = spawn(argv, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (!pid) {
    ::close(pipe_fds[0]);
    return std::nullopt;
  }
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  const bool whole = read_until_end(pipe_fds[0], out, kLimit, deadline);
  ::close(pipe_fds[0]);
  if (!whole) ::kill(*pid, SIGKILL);
  const int status = wait_until(*pid, whole ? deadline : std::chrono::steady_clock::now());
  if (!whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

}  // namespace quorvel
