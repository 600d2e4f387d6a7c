// FreedesktopNotifier: notices through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). One bus connection, served by one thread of
// its own, both posts and listens, because some servers send ActionInvoked only to the connection
// that posted; clicks count only from the service that answered the posts, so another client
// cannot forge one. The connection opens on the first post or click handler. There is no
// permission model on this desktop: allowed whenever the service is there. Safe from any thread.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/notifier.h"

struct sd_bus;

namespace quorvel {

// The program that shows the desktop's notification settings: "gnome-control-center
// notifications" when `on_path` finds it, else "systemsettings kcm_notifications", else none.
std::optional<std::vector<std::string>> notification_settings_argv(
    const std::function<bool(const std::string& program)>& on_path);

class FreedesktopNotifier final : public Notifier {
 public:
  // `icon`: the icon name shown with every notice.
  explicit FreedesktopNotifier(std::string icon);
  ~FreedesktopNotifier() override;
  FreedesktopNotifier(const FreedesktopNotifier&) = delete;
  FreedesktopNotifier& operator=(const FreedesktopNotifier&) = delete;

  // The service's name is owned, or the bus can start it.
  bool available() override;
  std::vector<std::string> capabilities() override;
  void post(const std::string& title, const std::string& body, Posted posted) override;
  void on_click(Clicked clicked) override;
  // Allowing (2) whenever the service is available; asks nothing.
  std::optional<int> permission_status(std::chrono::milliseconds bound) override;
  PermissionAnswer request_permission(std::chrono::milliseconds bound) override;
  // GNOME's or KDE's notification settings, whichever is installed.
  void open_settings() override;

 private:
  // The bus's callbacks, defined with the bus types beside the code.
  friend struct NotifierCallbacks;

  Status connect_locked();
  void serve();
  void wake();
  // Runs the callbacks gathered while the bus was being processed, outside the lock.
  void run_deferred();

  const std::string icon_;
  std::mutex mutex_;
  sd_bus* bus_ = nullptr;
  int wake_fd_ = -1;
  bool stopping_ = false;
  std::string server_;  // the unique bus name of the service that answered the last post
  Clicked clicked_;
  std::vector<std::function<void()>> deferred_;
  std::thread thread_;
};

}  // namespace quorvel
