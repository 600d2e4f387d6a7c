/*
 * Records in memory what the application asks of its windows, tray, autostart, launcher and single
 * instance, and lets a test read it back or play events in. A window exists once create_window has
 * stored its label; showing, hiding, sizing, placing or focusing an unknown label fails, and
 * changes to the tray need create_tray first. FakeShell holds its mutex while it touches its
 * fields and releases it before running a callback, so the callback may call the shell again. No
 * event loop runs: window events come from fire() and later launches from launch_again(), both on
 * the caller's thread.
 */
#include "support/fake_platform.h"

namespace quorvel::testing {

Status FakeShell::create_window(const WindowConfig& config) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Creating a label again only resets its visibility; the size, position and counts recorded
  // under it stay.
  windows_[config.label] = config.visible;
  return {};
}

bool FakeShell::has_window(std::string_view label) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return windows_.find(label) != windows_.end();
}

Status FakeShell::show_window(std::string_view label) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto window = windows_.find(label);
  if (window == windows_.end()) return fail("no window");
  window->second = true;
  // Counts calls, not changes: showing a visible window adds one too, while a window created
  // visible still counts 0. The string copy is needed because operator[] takes the map's own key
  // type, whereas find() accepts a string_view through std::less<>.
  ++shown_[std::string(label)];
  return {};
}

Status FakeShell::hide_window(std::string_view label) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto window = windows_.find(label);
  if (window == windows_.end()) return fail("no window");
  window->second = false;
  return {};
}

bool FakeShell::window_visible(std::string_view label) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto window = windows_.find(label);
  return window != windows_.end() && window->second;
}

Status FakeShell::set_window_size(std::string_view label, double width, double height) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (windows_.find(label) == windows_.end()) return fail("no window");
  sizes_[std::string(label)] = {width, height};
  return {};
}

Status FakeShell::set_window_theme(std::string_view theme) {
  std::lock_guard<std::mutex> lock(mutex_);
  theme_ = std::string(theme);
  return {};
}

std::string FakeShell::window_theme() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return theme_;
}

Status FakeShell::set_window_position(std::string_view label, int x, int y) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (windows_.find(label) == windows_.end()) return fail("no window");
  positions_[std::string(label)] = {x, y};
  return {};
}

Status FakeShell::focus_window(std::string_view label) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (windows_.find(label) == windows_.end()) return fail("no window");
  ++focused_[std::string(label)];
  return {};
}

std::optional<Monitor> FakeShell::monitor_at(double x, double y) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Screen& screen : screens_) {
    // The left and top edges belong to a screen, the right and bottom ones do not. With screens
    // 1920 wide at x = 0 and x = 1920, the point x = 1920 is on the second only. Where screens
    // overlap, the earlier one in the list wins.
    if (x >= screen.x && x < screen.x + screen.width && y >= screen.y && y < screen.y + screen.height) {
      return screen.monitor;
    }
  }
  return std::nullopt;
}

std::optional<Monitor> FakeShell::primary_monitor() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (screens_.empty()) return std::nullopt;
  return screens_.front().monitor;
}

void FakeShell::set_screens(std::vector<Screen> screens) {
  std::lock_guard<std::mutex> lock(mutex_);
  screens_ = std::move(screens);
}

std::optional<std::pair<int, int>> FakeShell::window_position(const std::string& label) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto position = positions_.find(label);
  if (position == positions_.end()) return std::nullopt;
  return position->second;
}

int FakeShell::times_focused(const std::string& label) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto count = focused_.find(label);
  return count == focused_.end() ? 0 : count->second;
}

void FakeShell::on_window_event(WindowEventHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_.push_back(std::move(handler));
}

Status FakeShell::create_tray(TrayConfig config) {
  std::lock_guard<std::mutex> lock(mutex_);
  tray_ = std::move(config);
  return {};
}

bool FakeShell::has_tray() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tray_.has_value();
}

Status FakeShell::set_tray_menu(TrayMenu menu) {
  std::function<void()> observer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!tray_) return fail("there is no tray icon");
    tray_->menu = std::move(menu);
    // The observer is copied under the lock and called after it is released. It can then read
    // tray_menu(), which takes the same non-recursive mutex, and it finds the new menu already in
    // place. Without a tray the method has returned above, so the observer hears nothing.
    observer = tray_menu_observer_;
  }
  if (observer) observer();
  return {};
}

Status FakeShell::set_tray_tooltip(std::string tooltip) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!tray_) return fail("there is no tray icon");
  tray_->tooltip = std::move(tooltip);
  return {};
}

Status FakeShell::set_tray_title(std::string title) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!tray_) return fail("there is no tray icon");
  // The title is kept beside the tray's config, not in it: a second create_tray replaces the menu
  // and tooltip but leaves this title.
  tray_title_ = std::move(title);
  return {};
}

TrayMenu FakeShell::tray_menu() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tray_ ? tray_->menu : TrayMenu{};
}

void FakeShell::on_tray_menu_set(std::function<void()> observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  tray_menu_observer_ = std::move(observer);
}

std::string FakeShell::tray_tooltip() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tray_ ? tray_->tooltip : std::string();
}

std::string FakeShell::tray_title() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tray_title_;
}

std::optional<int> FakeShell::exit_requested() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return exit_code_;
}

Result<int> FakeShell::run(const std::vector<WindowConfig>& windows, const std::function<Status()>& set_up) {
  for (const auto& window : windows) (void)create_window(window);
  // The set-up runs with no lock held, so it can use the shell, and it finds the windows already
  // created. Its failure becomes the result of run(). Otherwise the result is 0, even if
  // request_exit() was called meanwhile; that code is read through exit_requested().
  if (auto ready = set_up(); !ready) return ready.error();
  return 0;
}

void FakeShell::request_exit(int code) {
  std::lock_guard<std::mutex> lock(mutex_);
  exit_code_ = code;
}

void FakeShell::fire(const std::string& label, WindowEvent event) {
  std::vector<WindowEventHandler> handlers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Handlers run from a copy, without the lock. One that registers another handler neither
    // deadlocks nor disturbs this loop, and the new handler hears only later events. The label is
    // passed on without a look at windows_.
    handlers = handlers_;
  }
  for (const auto& handler : handlers) handler(label, event);
}

int FakeShell::times_shown(const std::string& label) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto count = shown_.find(label);
  return count == shown_.end() ? 0 : count->second;
}

std::optional<std::pair<double, double>> FakeShell::window_size(const std::string& label) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto size = sizes_.find(label);
  if (size == sizes_.end()) return std::nullopt;
  return size->second;
}

Status FakeAutostart::enable() {
  // Failed attempts count too, and a failure leaves `enabled` as it was.
  ++enable_calls;
  if (!enable_error.empty()) return fail(enable_error);
  enabled = true;
  return {};
}

Status FakeAutostart::disable() {
  enabled = false;
  return {};
}

Status FakeLauncher::open_path(const std::string& path) { return open_url(path); }

Status FakeLauncher::open_url(const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  opened_.push_back(url);
  return {};
}

// Shares one list with open_path and open_url, in call order; the prefix tells it apart, so
// "/tmp/a" is recorded as "reveal /tmp/a". Opened paths and URLs carry no such mark.
Status FakeLauncher::reveal_path(const std::string& path) { return open_url("reveal " + path); }

std::vector<std::string> FakeLauncher::opened() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opened_;
}

// Both callbacks capture `this` and use the mutex and the lists. launcher_ is declared after those
// members, so it is built once they exist and destroyed before they go.
RecordingLinuxLauncher::RecordingLinuxLauncher()
    : launcher_(
          [this](const std::vector<std::string>& argv) -> Status {
            std::lock_guard<std::mutex> lock(mutex_);
            spawned_.push_back(argv);
            return {};
          },
          [this](const std::string& uri) -> Status {
            std::lock_guard<std::mutex> lock(mutex_);
            shown_.push_back(uri);
            // The URI is already recorded here, so shown() also lists requests that the file
            // manager did not answer.
            if (!file_manager_answers) return fail("no file manager");
            return {};
          }) {}

std::vector<std::vector<std::string>> RecordingLinuxLauncher::spawned() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return spawned_;
}

std::vector<std::string> RecordingLinuxLauncher::shown() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return shown_;
}

Result<InstanceRole> FakeSingleInstance::claim(const std::vector<std::string>&, SecondLaunchHandler on_second_launch) {
  handler_ = std::move(on_second_launch);
  return InstanceRole::Running;
}

// Needs an earlier claim(), which stores the handler; a later claim() replaces it.
void FakeSingleInstance::launch_again(std::vector<std::string> args) { handler_(std::move(args)); }

}  // namespace quorvel::testing
