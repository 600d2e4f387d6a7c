// FakeNotificationServer: a small org.freedesktop.Notifications service on the session bus, for
// tests that run under dbus-run-session (never on a desktop's own bus). It records the notices
// it is sent, lists the capabilities it is given, answers each Notify with the next id (or, when
// told, holds the answers until released, as a slow service does) and, when told, emits ActionInvoked from its own connection or from one that does not own the name.
// Serves on a thread of its own; thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/result.h"
#include "support/fake_bus_service.h"
#include "support/patience.h"

struct sd_bus;
struct sd_bus_message;

namespace quorvel::testing {

class FakeNotificationServer {
 public:
  struct Notice {
    std::string app_name;
    std::string title;
    std::string body;
    std::vector<std::string> actions;
    std::uint32_t id = 0;
  };

  explicit FakeNotificationServer(std::vector<std::string> capabilities);
  ~FakeNotificationServer();
  FakeNotificationServer(const FakeNotificationServer&) = delete;
  FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

  // Connects, takes the service's name and starts serving.
  Status start();
  // From now on each Notify is answered only at the next release_answers().
  void hold_answers();
  // Answers every Notify held so far.
  Status release_answers();
  // The notices received so far, waiting until there are at least `count` (or the time is up).
  std::vector<Notice> wait_for_notices(size_t count, std::chrono::milliseconds limit = kPatience);
  // ActionInvoked(id, action) from the service's own connection.
  Status invoke(std::uint32_t id, const std::string& action);
  // The same signal from a connection that does not own the name.
  static Status invoke_from_elsewhere(std::uint32_t id, const std::string& action);

 private:
  friend struct FakeServerMethods;

  const std::vector<std::string> capabilities_;
  std::uint32_t next_id_ = 1;
  std::vector<Notice> notices_;
  bool holding_ = false;
  std::vector<std::pair<sd_bus_message*, std::uint32_t>> held_;  // each call, referenced, with its id
  FakeBusService service_;  // last: its thread stops before the rest goes
};

}  // namespace quorvel::testing
