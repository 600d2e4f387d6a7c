// FakeBusService: the serving half of a small fake service on the session bus, for tests that run
// under dbus-run-session. It connects, exports one object, takes a name and answers calls on a
// thread of its own; the object's method handlers run inside that loop with mutex() held, and the
// owner's own readers take mutex() too. Destroying it stops the thread before closing the bus.
#pragma once

#include <mutex>
#include <string>
#include <thread>

#include "platform/result.h"

struct sd_bus;
struct sd_bus_vtable;

namespace quorvel::testing {

// Why a bus call failed: `what` and the system's text for the negative result `result`.
Status bus_failure(const std::string& what, int result);

class FakeBusService {
 public:
  FakeBusService() = default;
  ~FakeBusService();
  FakeBusService(const FakeBusService&) = delete;
  FakeBusService& operator=(const FakeBusService&) = delete;

  Status start(const char* path, const char* interface, const sd_bus_vtable* vtable, void* userdata,
               const char* name);
  std::mutex& mutex() { return mutex_; }
  sd_bus* bus() { return bus_; }

 private:
  void serve();

  std::mutex mutex_;
  sd_bus* bus_ = nullptr;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace quorvel::testing
