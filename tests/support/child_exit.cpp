/*
 * Polls a child process until it ends or a deadline passes.
 */
#include "support/child_exit.h"

#include <signal.h>
#include <sys/wait.h>

#include <thread>

namespace quorvel::testing {

std::optional<int> wait_for_child_exit(pid_t child, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  // With WNOHANG, waitpid answers 0 while the child still runs, so the deadline is checked about
  // every 10 ms.
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status;
}

}  // namespace quorvel::testing
