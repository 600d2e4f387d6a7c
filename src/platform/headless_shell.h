// HeadlessShell: the Shell of a machine without a desktop shell. Windows and the tray are recorded
// state; the event loop is the main thread's SerialExecutor. The page is the bridge's: showing
// the main window prints a fresh launch address on standard output and, where a display is
// available, opens it in the user's browser through a private launch page (platform/launch_page.h).
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/launcher.h"
#include "platform/shell.h"
#include "platform/threads/serial_executor.h"

namespace quorvel {

struct HeadlessShellOptions {
  // A new single-use address of the page (BridgeServer::new_launch_url).
  std::function<std::string()> new_page_url;
  // Opens the launch page in the browser; null when no display is available.
  Launcher* browser = nullptr;
  // The private folder (mode 0700) that holds the launch page.
  std::filesystem::path launch_page_folder;
  std::FILE* out = stdout;
};

class HeadlessShell final : public Shell {
 public:
  HeadlessShell(SerialExecutor& main_thread, HeadlessShellOptions options);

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

  // Recorded tray state (for tests and a later desktop shell).
  std::string tray_tooltip() const;

 private:
  void present_page(bool in_browser);

  SerialExecutor& main_thread_;
  HeadlessShellOptions options_;
  mutable std::mutex mutex_;
  std::map<std::string, bool, std::less<>> windows_;  // label -> visible
  std::vector<WindowEventHandler> handlers_;
  TrayConfig tray_;
  std::string tray_title_;
  bool has_tray_ = false;
  int exit_code_ = 0;
};

// True when DISPLAY or WAYLAND_DISPLAY is set and not empty.
bool display_available();

}  // namespace quorvel
