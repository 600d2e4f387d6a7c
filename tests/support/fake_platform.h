// Fakes of the platform seams for tests: they record what the application asked of them and
// answer as the test sets them up. Not thread-safe beyond what the tests need (a mutex each).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/autostart.h"
#include "platform/launcher.h"
#include "platform/shell.h"
#include "platform/single_instance.h"

namespace quorvel::testing {

class FakeShell final : public Shell {
 public:
  Status create_window(const WindowConfig& config) override;
  bool has_window(std::string_view label) const override;
  Status show_window(std::string_view label) override;
  Status hide_window(std::string_view label) override;
  bool window_visible(std::string_view label) const override;
  Status set_window_size(std::string_view label, double width, double height) override;
  Status set_window_theme(std::string_view theme) override;
  Status set_window_position(std::string_view label, int x, int y) override;
  Status focus_window(std::string_view label) override;
  void on_window_event(WindowEventHandler handler) override;
  std::optional<Monitor> monitor_at(double x, double y) const override;
  std::optional<Monitor> primary_monitor() const override;
  Status create_tray(TrayConfig config) override;
  bool has_tray() const override;
  Status set_tray_menu(TrayMenu menu) override;
  Status set_tray_tooltip(std::string tooltip) override;
  Status set_tray_title(std::string title) override;
  Result<int> run(const std::vector<WindowConfig>& windows, const std::function<Status()>& set_up) override;
  void request_exit(int code) override;

  // Delivers a window event to every handler, as the shell's loop would.
  void fire(const std::string& label, WindowEvent event);
  int times_shown(const std::string& label) const;
  // The last size set for the window, in logical points (width, height); none when never set.
  std::optional<std::pair<double, double>> window_size(const std::string& label) const;
  // The last theme set for the windows; empty when never set.
  std::string window_theme() const;
  // The tray as last set: its menu, tooltip and title (empty for none).
  TrayMenu tray_menu() const;
  // Called after each menu set on the tray (a refresh), on the thread that set it.
  void on_tray_menu_set(std::function<void()> observer);
  std::string tray_tooltip() const;
  std::string tray_title() const;
  // The exit code asked for; none while nobody asked.
  std::optional<int> exit_requested() const;
  // The last position set for the window (physical pixels); none when never set.
  std::optional<std::pair<int, int>> window_position(const std::string& label) const;
  int times_focused(const std::string& label) const;
  // The screen: monitors as (bounds, monitor) pairs, the bounds in physical pixels; the first
  // is the primary one. No monitors: neither query finds one.
  struct Screen {
    double x = 0, y = 0, width = 0, height = 0;
    Monitor monitor;
  };
  void set_screens(std::vector<Screen> screens);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, bool, std::less<>> windows_;
  std::map<std::string, int, std::less<>> shown_;
  std::map<std::string, std::pair<double, double>, std::less<>> sizes_;
  std::string theme_;
  std::map<std::string, std::pair<int, int>, std::less<>> positions_;
  std::map<std::string, int, std::less<>> focused_;
  std::vector<Screen> screens_;
  std::vector<WindowEventHandler> handlers_;
  std::optional<TrayConfig> tray_;
  std::function<void()> tray_menu_observer_;
  std::string tray_title_;
  std::optional<int> exit_code_;
};

class FakeAutostart final : public Autostart {
 public:
  Result<bool> is_enabled() override { return enabled; }
  Status enable() override;
  Status disable() override;

  bool enabled = false;
  int enable_calls = 0;
  std::string enable_error;  // when set, enable() fails with it
};

class FakeLauncher final : public Launcher {
 public:
  Status open_path(const std::string& path) override;
  Status open_url(const std::string& url) override;
  Status reveal_path(const std::string& path) override;
  std::vector<std::string> opened() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
};

// The real LinuxLauncher with its two outlets recorded instead of used: the programs it would
// start (argv) and the file URIs it would ask the file manager to show. The file manager answers
// unless `file_manager_answers` is false.
class RecordingLinuxLauncher {
 public:
  RecordingLinuxLauncher();
  Launcher& launcher() { return launcher_; }
  std::vector<std::vector<std::string>> spawned() const;
  std::vector<std::string> shown() const;

  std::atomic<bool> file_manager_answers{true};

 private:
  mutable std::mutex mutex_;
  std::vector<std::vector<std::string>> spawned_;
  std::vector<std::string> shown_;
  LinuxLauncher launcher_;
};

// Always the running instance; launch_again() plays a later launch of the program.
class FakeSingleInstance final : public SingleInstance {
 public:
  Result<InstanceRole> claim(const std::vector<std::string>& args, SecondLaunchHandler on_second_launch) override;
  void launch_again(std::vector<std::string> args);

 private:
  SecondLaunchHandler handler_;
};

}  // namespace quorvel::testing
