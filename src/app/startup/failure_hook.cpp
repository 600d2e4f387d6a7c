/*
 * Puts a recording step in front of the terminate handler that was there before.
 */
#include "app/startup/failure_hook.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <mutex>

#include "app/log/crash_record.h"

namespace quorvel {
namespace {

std::terminate_handler previous_terminate = nullptr;
std::atomic<bool> installed{false};

[[noreturn]] void record_then_terminate() {
  // Without an exception in flight, nothing is recorded here and the SIGABRT handling stays as it
  // was for the abort below.
  if (const auto escaped = std::current_exception()) {
    try {
      std::rethrow_exception(escaped);
    } catch (...) {
      record_current_exception();
    }
    // The abort that follows must not write over the record just made.
    std::signal(SIGABRT, SIG_DFL);
  }
  // The abort covers a missing previous handler, or one that returns.
  if (previous_terminate) previous_terminate();
  std::abort();
}

}  // namespace

void install_failure_hook() {
  static std::once_flag once;
  std::call_once(once, [] {
    install_fatal_signal_handlers();
    previous_terminate = std::set_terminate(record_then_terminate);
    installed = true;
  });
}

bool failure_hook_installed() { return installed.load(); }

}  // namespace quorvel
