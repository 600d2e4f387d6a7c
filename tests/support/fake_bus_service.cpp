/*
 * Runs a bus connection on a thread of its own. start() opens the connection, registers the object
 * and takes the name before the loop in serve() begins. The destructor sets the stop flag under
 * the loop's mutex and joins the thread before it lets go of the connection.
 */
#include "support/fake_bus_service.h"

#include <systemd/sd-bus.h>

#include <cstring>

namespace quorvel::testing {

// sd-bus reports errors as negative errno values, so the sign is turned for strerror.
Status bus_failure(const std::string& what, int result) { return fail(what + ": " + std::strerror(-result)); }

FakeBusService::~FakeBusService() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Not joinable when start() failed or was never called.
  if (thread_.joinable()) thread_.join();
  sd_bus_flush_close_unref(bus_);
}

Status FakeBusService::start(const char* path, const char* interface, const sd_bus_vtable* vtable, void* userdata,
                             const char* name) {
  if (int r = sd_bus_open_user(&bus_); r < 0) return bus_failure("no session bus", r);
  // The object is in place before the name is taken, so a client that finds the name finds the
  // object too.
  if (int r = sd_bus_add_object_vtable(bus_, nullptr, path, interface, vtable, userdata); r < 0) {
    return bus_failure("couldn't add the interface", r);
  }
  if (int r = sd_bus_request_name(bus_, name, 0); r < 0) return bus_failure("couldn't take the name", r);
  thread_ = std::thread([this] { serve(); });
  return {};
}

// Short waits with the lock let go in between, so readers and the destructor get their turn.
void FakeBusService::serve() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      // Handles what is already queued before waiting. The wait counts in microseconds, so it
      // holds the lock for at most about 20 ms.
      while (sd_bus_process(bus_, nullptr) > 0) {
      }
      (void)sd_bus_wait(bus_, 20'000);
    }
    std::this_thread::yield();
  }
}

}  // namespace quorvel::testing
