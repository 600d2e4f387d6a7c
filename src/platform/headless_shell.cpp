#include "platform/headless_shell.h"

#include <cstdlib>

#include "platform/launch_page.h"

namespace quorvel {

HeadlessShell::HeadlessShell(SerialExecutor& main_thread, HeadlessShellOptions options)
    : main_thread_(main_thread), options_(std::move(options)) {}

Status HeadlessShell::create_window(const WindowConfig& config) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!windows_.emplace(config.label, config.visible).second) return fail("a window " + config.label + " exists already");
  return {};
}

bool HeadlessShell::has_window(std::string_view label) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return windows_.find(label) != windows_.end();
}

Status HeadlessShell::show_window(std::string_view label) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto window = windows_.find(label);
    if (window == windows_.end()) return fail("no window " + std::string(label));
    window->second = true;
  }
  // The page of the main window lives in the browser: showing it opens it again.
  if (label == "main") present_page(true);
  return {};
}

Status HeadlessShell::hide_window(std::string_view label) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto window = windows_.find(label);
  if (window == windows_.end()) return fail("no window " + std::string(label));
  window->second = false;
  return {};
}

bool HeadlessShell::window_visible(std::string_view label) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto window = windows_.find(label);
  return window != windows_.end() && window->second;
}

// A recorded window has no size of its own; only that it exists is checked.
Status HeadlessShell::set_window_size(std::string_view label, double, double) {
  if (!has_window(label)) return fail("no window " + std::string(label));
  return {};
}

// The page shows in the user's browser, whose appearance is its own.
Status HeadlessShell::set_window_theme(std::string_view) { return {}; }

// Recorded windows have no place on a screen; only that the window exists is checked.
Status HeadlessShell::set_window_position(std::string_view label, int, int) {
  if (!has_window(label)) return fail("no window " + std::string(label));
  return {};
}

Status HeadlessShell::focus_window(std::string_view label) {
  if (!has_window(label)) return fail("no window " + std::string(label));
  return {};
}

// There is no screen here.
std::optional<Monitor> HeadlessShell::monitor_at(double, double) const { return std::nullopt; }
std::optional<Monitor> HeadlessShell::primary_monitor() const { return std::nullopt; }

void HeadlessShell::on_window_event(WindowEventHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_.push_back(std::move(handler));
}

Status HeadlessShell::create_tray(TrayConfig config) {
  std::lock_guard<std::mutex> lock(mutex_);
  tray_ = std::move(config);
  has_tray_ = true;
  return {};
}

bool HeadlessShell::has_tray() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return has_tray_;
}

Status HeadlessShell::set_tray_menu(TrayMenu menu) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!has_tray_) return fail("there is no tray icon");
  tray_.menu = std::move(menu);
  return {};
}

Status HeadlessShell::set_tray_tooltip(std::string tooltip) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!has_tray_) return fail("there is no tray icon");
  tray_.tooltip = std::move(tooltip);
  return {};
}

Status HeadlessShell::set_tray_title(std::string title) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!has_tray_) return fail("there is no tray icon");
  tray_title_ = std::move(title);
  return {};
}

std::string HeadlessShell::tray_tooltip() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tray_.tooltip;
}

Result<int> HeadlessShell::run(const std::vector<WindowConfig>& windows, const std::function<Status()>& set_up) {
  for (const WindowConfig& window : windows) {
    if (auto created = create_window(window); !created) return created.error();
  }
  if (auto ready = set_up(); !ready) return ready.error();
  // Where the page is, always; in the browser too when the main window is to be seen.
  present_page(window_visible("main"));
  main_thread_.run();
  std::lock_guard<std::mutex> lock(mutex_);
  return exit_code_;
}

void HeadlessShell::request_exit(int code) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    exit_code_ = code;
  }
  main_thread_.stop();
}

void HeadlessShell::present_page(bool in_browser) {
  const std::string url = options_.new_page_url();
  std::fprintf(options_.out, "Quorvel is running; its interface is at %s\n", url.c_str());
  std::fflush(options_.out);
  if (!in_browser || !options_.browser) return;
  // Never the address itself as the browser's argument: the token would be on a command line.
  if (auto page = write_launch_page(options_.launch_page_folder, url)) (void)options_.browser->open_path(page->string());
}

bool display_available() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace quorvel
