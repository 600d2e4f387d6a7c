#include "app/startup/process_entry.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "app/log/app_log.h"
#include "app/log/thread_name.h"
#include "platform/child_reports.h"
#include "platform/leak_check.h"
#include "platform/quitting.h"
#include "platform/sanitizer_build.h"

namespace quorvel {
namespace {

constexpr std::chrono::seconds kLongestQuit{3};
// Far longer than any child's leak check; only a child whose owner never ends it is not waited for.
constexpr std::chrono::minutes kLongestChildReport{2};

struct Restart {
  std::mutex mutex;
  bool requested = false;
  std::filesystem::path executable;
  std::vector<std::string> args;
};

Restart& restart_slot() {
  static Restart slot;
  return slot;
}

// Marks every descriptor above the standard ones close-on-exec, so the new program inherits
// none of this one's sockets, watches or files.
void close_inherited_descriptors() {
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  const long limit = std::min(::sysconf(_SC_OPEN_MAX), 65'536L);
  for (int fd = 3; fd < limit; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

bool restart_requested() {
  Restart& slot = restart_slot();
  std::lock_guard lock(slot.mutex);
  return slot.requested;
}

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
  if (kSanitizerBuild) {
    // _Exit skips the checks a sanitizer build runs at a normal end: the children's reports are
    // waited for and the leak check runs here.
    wait_for_child_reports(kLongestChildReport);
    check_for_leaks();
  }
  std::_Exit(code);
}

void quit_promptly(Shell& shell) {
  begin_quitting();
  shell.request_exit(0);
  std::thread([] {
    std::this_thread::sleep_for(kLongestQuit);
    write_app_log("quitting: work still held the main thread; ending without it");
    finish_process(0);
  }).detach();
}

void restart_promptly(Shell& shell, std::filesystem::path executable, std::vector<std::string> args) {
  {
    Restart& slot = restart_slot();
    std::lock_guard lock(slot.mutex);
    slot.requested = true;
    slot.executable = std::move(executable);
    slot.args = std::move(args);
  }
  quit_promptly(shell);
}

void finish_process(int code) {
  Restart& slot = restart_slot();
  std::unique_lock lock(slot.mutex);
  if (!slot.requested) exit_process(code);
  std::vector<char*> argv;
  for (auto& arg : slot.args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  std::fflush(stderr);
  close_inherited_descriptors();
  ::execv(slot.executable.c_str(), argv.data());
  write_app_log("restart failed: " + std::string(std::strerror(errno)));
  exit_process(code);
}

void finish_process_after_answers(BridgeServer& bridge, int code) {
  if (restart_requested()) bridge.stop();
  finish_process(code);
}

}  // namespace quorvel
