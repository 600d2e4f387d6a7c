#include "app/startup/process_entry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <chrono>
#include <thread>

#include "app/log/app_log.h"
#include "app/log/thread_name.h"
#include "platform/quitting.h"

namespace quorvel {
namespace {

constexpr std::chrono::seconds kLongestQuit{3};

}  // namespace

void prepare_process() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free descriptor, which is this one.
    if (::open("/dev/null", O_RDWR) != fd) std::abort();
  }
  std::signal(SIGPIPE, SIG_IGN);
  set_thread_name("main");
}

std::vector<std::string> process_args(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

void exit_process(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}

void quit_promptly(Shell& shell) {
  begin_quitting();
  shell.request_exit(0);
  std::thread([] {
    std::this_thread::sleep_for(kLongestQuit);
    write_app_log("quitting: work still held the main thread; ending without it");
    exit_process(0);
  }).detach();
}

}  // namespace quorvel
