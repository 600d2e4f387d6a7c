/*
 * Keeps one process-wide count of running children under a mutex, and wakes those waiting for it
 * to fall to zero.
 */
#include "platform/child_reports.h"

#include <condition_variable>
#include <mutex>

namespace quorvel {
namespace {

struct Awaited {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
};

// Never destroyed: children may end while the program ends.
Awaited& awaited() {
  static auto* children = new Awaited;
  return *children;
}

}  // namespace

void await_child_report() {
  const std::lock_guard<std::mutex> lock(awaited().mutex);
  ++awaited().running;
}

void child_reported() {
  {
    const std::lock_guard<std::mutex> lock(awaited().mutex);
    --awaited().running;
  }
  // Notified after the lock is released, so a woken waiter can take the mutex at once.
  awaited().ended.notify_all();
}

void wait_for_child_reports(std::chrono::milliseconds longest) {
  std::unique_lock<std::mutex> lock(awaited().mutex);
  // Returns at once when none is counted.
  awaited().ended.wait_for(lock, longest, [] { return awaited().running <= 0; });
}

}  // namespace quorvel
