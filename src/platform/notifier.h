// Notifier: the desktop's notifications, behind one interface so that notices, clicks and the
// permission question can be tested without a notification server. FreedesktopNotifier
// (freedesktop_notifier.h) is the real one; FakeNotifier (tests/support) answers as scripted.
// All implementations are safe from any thread; their callbacks may run on any thread and must
// not call back into the notifier.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace quorvel {

// The answer to a permission request: the granted flag, none when no answer came in time, and the
// error the desktop gave alongside, as "{description} ({domain} {code})".
struct PermissionAnswer {
  std::optional<bool> granted;
  std::optional<std::string> error;
};

class Notifier {
 public:
  // Runs once with the server's id of the notice or its refusal; it may run late or never.
  using Posted = std::function<void(Result<std::uint32_t> id)>;
  // Runs with the server's id of a notice whose default action the user clicked.
  using Clicked = std::function<void(std::uint32_t id)>;

  virtual ~Notifier() = default;
  // Whether a notification service can be reached now.
  virtual bool available() = 0;
  // The service's capabilities ("body-markup", "actions", …); empty when it cannot be asked.
  virtual std::vector<std::string> capabilities() = 0;
  // Starts posting the notice, with a default action, and returns at once.
  virtual void post(const std::string& title, const std::string& body, Posted posted) = 0;
  // Where clicks go from now on; the last handler set wins.
  virtual void on_click(Clicked clicked) = 0;
  // The permission state as a number: 0 not decided, 1 denied, 2 and above allowing. None when no
  // answer came within the bound.
  virtual std::optional<int> permission_status(std::chrono::milliseconds bound) = 0;
  // Asks the user for permission, waiting at most the bound.
  virtual PermissionAnswer request_permission(std::chrono::milliseconds bound) = 0;
  // Opens the desktop's notification settings, when it has a place for them; not waited for.
  virtual void open_settings() = 0;
};

// A notifier with no service behind it: never available, posts are refused, no clicks. What an
// application handle holds when nothing better was given.
Notifier& no_notifier();

}  // namespace quorvel
