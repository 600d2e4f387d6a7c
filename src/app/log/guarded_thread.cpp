/*
 * Runs work on detached threads under run_guarded; the closure owns name and body, since the
 * caller may return first.
 */
#include "app/log/guarded_thread.h"

#include <string>
#include <thread>

#include "app/log/crash_record.h"

namespace quorvel {

void start_guarded_thread(std::string_view name, std::function<void()> body) {
  std::thread([name = std::string(name), body = std::move(body)] { run_guarded(name, body); }).detach();
}

}  // namespace quorvel
