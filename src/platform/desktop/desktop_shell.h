// DesktopShell: the Shell of a desktop session, with GTK 3 windows showing the bridge's page in
// WebKit views and a StatusNotifierItem tray icon. The main thread runs the GTK loop, which also
// drains the application's SerialExecutor; a call from another thread is carried out there and
// waited for (inline on the main thread). Chosen by run_app when desktop_shell_possible().
// The web views share one ephemeral WebKit context, so the page's key cookie never reaches disk.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/launcher.h"
#include "platform/shell.h"
#include "platform/threads/serial_executor.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace quorvel {

class StatusNotifierItem;
class WebWindow;

struct DesktopShellOptions {
  // A new single-use address of the page (BridgeServer::new_launch_url); each voids the last.
  std::function<std::string(bool panel)> new_launch_url;
  // Opens addresses outside the page's origin.
  Launcher* launcher = nullptr;
  // One line for the application's log.
  std::function<void(const std::string& line)> log;
};

// Opens the display with GTK (X11 first, then Wayland); true when that worked. Call once, on the
// main thread, before constructing a DesktopShell.
bool desktop_shell_possible();

class DesktopShell final : public Shell {
 public:
  // Construct on the main thread, after desktop_shell_possible().
  DesktopShell(SerialExecutor& main_thread, DesktopShellOptions options);
  ~DesktopShell() override;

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

 private:
  // Runs `work` on the main thread and answers its result; `stopped` when the loop has ended.
  template <typename Work, typename Answer = std::invoke_result_t<Work&>>
  Answer on_main(Work work, std::type_identity_t<Answer> stopped) const;
  WebWindow* window(std::string_view label) const;
  // Runs `act` on the main thread with window `label`, or with the tray icon; an error when there
  // is no such window or no icon, or when the loop has ended.
  template <typename Act>
  Status with_window(std::string_view label, Act act);
  template <typename Act>
  Status with_tray(Act act);
  void emit(const std::string& label, WindowEvent event);
  void launch_next();

  SerialExecutor& main_thread_;
  DesktopShellOptions options_;
  const std::thread::id main_id_;
  WebKitWebContext* context_ = nullptr;
  std::map<std::string, std::unique_ptr<WebWindow>, std::less<>> windows_;
  std::vector<WindowEventHandler> handlers_;
  std::vector<std::string> awaiting_launch_;  // labels, in order; the first is loading
  std::unique_ptr<StatusNotifierItem> tray_;
  std::atomic<int> exit_code_{0};
};

}  // namespace quorvel
