/*
 * Carries exit signals through a pipe to a detached thread, which calls the handler once for each
 * byte it reads.
 */
#include "platform/exit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>

namespace quorvel {
namespace {

int signal_pipe[2] = {-1, -1};

void on_signal(int) {
  // write may change errno, which the interrupted code might be about to read.
  const int saved = errno;
  const char byte = 1;
  (void)!::write(signal_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void on_exit_signals(std::function<void()> handler) {
  static std::once_flag once;
  std::call_once(once, [&] {
    if (::pipe2(signal_pipe, O_CLOEXEC) != 0) return;
    std::thread([handler = std::move(handler)] {
      char byte = 0;
      for (;;) {
        const ssize_t n = ::read(signal_pipe[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        handler();
      }
    }).detach();
    // Installed last, so that a signal finds the pipe open and its reader started.
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
  });
}

}  // namespace quorvel
