/*
 * Runs the program's windows and tray icon on the GTK main thread. Public calls go through
 * on_main, which runs the work directly on that thread or posts it to the executor and waits; the
 * executor's wake-up then has the GTK loop run it. Windows, tray and event handlers are therefore
 * touched on one thread and need no lock. Each new window is shown or kept hidden as configured,
 * then queued for its launch address. run() creates the first windows, calls the set-up and stays
 * in the loop until request_exit stops the executor.
 */
#include "platform/desktop/desktop_shell.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <future>

#include "platform/desktop/status_notifier_item.h"
#include "platform/desktop/web_window.h"

namespace quorvel {
namespace {

Status no_window(std::string_view label) { return fail("no window " + std::string(label)); }

// GDK's work area is in logical pixels, the answer in physical ones: at scale 2, an area of 1920
// by 1048 at (0, 32) becomes 3840 by 2096 at (0, 64).
std::optional<Monitor> monitor_of(GdkMonitor* monitor) {
  if (!monitor) return std::nullopt;
  const double scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return Monitor{scale, area.x * scale, area.y * scale, area.width * scale, area.height * scale};
}

}  // namespace

bool desktop_shell_possible() {
  // The backends must be limited before GTK is initialised, which is when the display is opened.
  gdk_set_allowed_backends("x11,wayland");
  return gtk_init_check(nullptr, nullptr);
}

// Must run on the thread that will run the GTK loop, since its id is remembered as the main one,
// and after GTK has been initialised.
DesktopShell::DesktopShell(SerialExecutor& main_thread, DesktopShellOptions options)
    : main_thread_(main_thread), options_(std::move(options)), main_id_(std::this_thread::get_id()) {
  context_ = webkit_web_context_new_ephemeral();
  // The sandbox can only be switched on before the context starts its first web process.
  webkit_web_context_set_sandbox_enabled(context_, TRUE);
  // Work for the main thread is run by the GTK loop; a stopped executor ends the loop.
  main_thread_.set_wake([this] {
    // g_idle_add may be called from any thread, so a post from a worker reaches the loop this way.
    // The source runs once; the next wake-up adds another.
    g_idle_add(
        [](gpointer data) -> gboolean {
          if (!static_cast<DesktopShell*>(data)->main_thread_.run_queued()) gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        this);
  });
}

DesktopShell::~DesktopShell() {
  // The wake-up goes first, as it holds a pointer to this object. The windows go before the
  // context they were created with.
  main_thread_.set_wake(nullptr);
  tray_.reset();
  windows_.clear();
  g_object_unref(context_);
}

template <typename Work, typename Answer>
Answer DesktopShell::on_main(Work work, std::type_identity_t<Answer> stopped) const {
  // On the main thread the work must run at once: posting it and waiting would block the very
  // thread that has to run it.
  if (std::this_thread::get_id() == main_id_) return work();
  // A packaged_task can only be moved; sharing it lets the posted closure be copied.
  auto task = std::make_shared<std::packaged_task<Answer()>>(std::move(work));
  std::future<Answer> answer = task->get_future();
  main_thread_.post([task] { (*task)(); });
  try {
    return answer.get();
  } catch (const std::future_error&) {  // dropped unrun: the loop has ended
    return stopped;
  }
}

// The pointer belongs to windows_ and is for use on the main thread only.
WebWindow* DesktopShell::window(std::string_view label) const {
  const auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : found->second.get();
}

// Looks the window up and acts on it in one piece of main-thread work, so nothing can come
// between. The act may be captured by reference because the caller waits for it.
template <typename Act>
Status DesktopShell::with_window(std::string_view label, Act act) {
  return on_main(
      [this, label, &act]() -> Status {
        WebWindow* found = window(label);
        if (!found) return no_window(label);
        act(*found);
        return {};
      },
      fail("the shell has ended"));
}

template <typename Act>
Status DesktopShell::with_tray(Act act) {
  return on_main(
      [this, &act]() -> Status {
        if (!tray_) return fail("there is no tray icon");
        act(*tray_);
        return {};
      },
      fail("the shell has ended"));
}

void DesktopShell::emit(const std::string& label, WindowEvent event) {
  // Adding to handlers_ during the loop would invalidate its iterators; with the copy, a handler
  // added now first hears the next event.
  const std::vector<WindowEventHandler> handlers = handlers_;  // a handler may add another
  for (const auto& handler : handlers) handler(label, event);
}

Status DesktopShell::create_window(const WindowConfig& config) {
  return on_main(
      [this, config]() -> Status {
        // A second window under the same label would not be stored by emplace, so it is refused
        // before it is built.
        if (window(config.label)) return fail("a window " + config.label + " exists already");
        WebWindowHooks hooks{
            .on_event = [this, label = config.label](WindowEvent event) { emit(label, event); },
            .open_elsewhere = [this](const std::string& uri) {
              if (options_.launcher) (void)options_.launcher->open_url(uri);
            },
            .on_launched = [this] {
              // The window that has launched is the front of the queue, since only the front is
              // ever given an address.
              if (!awaiting_launch_.empty()) awaiting_launch_.erase(awaiting_launch_.begin());
              launch_next();
            }};
        auto created = std::make_unique<WebWindow>(config, context_, std::move(hooks));
        if (config.visible) created->show();
        // Stored before the launch, because launch_next finds the window by its label.
        windows_.emplace(config.label, std::move(created));
        awaiting_launch_.push_back(config.label);
        // A queue of one means no launch is under way. With two windows, the first launches here,
        // the second waits, and the first one's on_launched starts it.
        if (awaiting_launch_.size() == 1) launch_next();
        return {};
      },
      fail("the shell has ended"));
}

// One launch address at a time: asking for the next voids the one before.
void DesktopShell::launch_next() {
  if (awaiting_launch_.empty()) return;
  const std::string& label = awaiting_launch_.front();
  if (WebWindow* next = window(label)) next->launch(options_.new_launch_url(label == "panel"));
}

bool DesktopShell::has_window(std::string_view label) const {
  return on_main([this, label] { return window(label) != nullptr; }, false);
}

Status DesktopShell::show_window(std::string_view label) {
  return with_window(label, [&](WebWindow& target) { target.show(); });
}

Status DesktopShell::hide_window(std::string_view label) {
  return with_window(label, [&](WebWindow& target) { target.hide(); });
}

bool DesktopShell::window_visible(std::string_view label) const {
  return on_main(
      [this, label] {
        WebWindow* asked = window(label);
        return asked && asked->visible();
      },
      false);
}

Status DesktopShell::set_window_size(std::string_view label, double width, double height) {
  return with_window(label, [&](WebWindow& target) { target.set_size(width, height); });
}

Status DesktopShell::set_window_theme(std::string_view theme) {
  return on_main(
      [theme = std::string(theme)]() -> Status {
        GtkSettings* settings = gtk_settings_get_default();
        if (!settings) return fail("there are no display settings");
        // "auto" drops the program's own choice and returns to the desktop's setting; any value
        // other than "dark" gives the light theme. The setting is shared by all windows, hence no
        // label.
        if (theme == "auto") {
          gtk_settings_reset_property(settings, "gtk-application-prefer-dark-theme");
        } else {
          g_object_set(settings, "gtk-application-prefer-dark-theme", gboolean(theme == "dark"), nullptr);
        }
        return {};
      },
      fail("the shell has ended"));
}

Status DesktopShell::set_window_position(std::string_view label, int x, int y) {
  return with_window(label, [&](WebWindow& target) { target.move_to(x, y); });
}

Status DesktopShell::focus_window(std::string_view label) {
  return with_window(label, [&](WebWindow& target) { target.focus(); });
}

void DesktopShell::on_window_event(WindowEventHandler handler) {
  (void)on_main(
      [this, handler = std::move(handler)]() mutable {
        // Appended on the main thread, where emit reads the list. The value returned only gives
        // on_main something to answer.
        handlers_.push_back(std::move(handler));
        return true;
      },
      false);
}

// GDK measures in logical pixels; a monitor's physical bounds are its geometry times its scale.
std::optional<Monitor> DesktopShell::monitor_at(double x, double y) const {
  return on_main(
      [x, y]() -> std::optional<Monitor> {
        GdkDisplay* display = gdk_display_get_default();
        // Without a display the count is 0 and the answer is none.
        const int count = display ? gdk_display_get_n_monitors(display) : 0;
        for (int i = 0; i < count; ++i) {
          GdkMonitor* monitor = gdk_display_get_monitor(display, i);
          GdkRectangle bounds{};
          gdk_monitor_get_geometry(monitor, &bounds);
          const double scale = gdk_monitor_get_scale_factor(monitor);
          // The right and bottom edges are excluded, so neighbours don't overlap: with two
          // monitors 1920 wide side by side at scale 1, x = 1920 is on the second.
          if (x >= bounds.x * scale && x < (bounds.x + bounds.width) * scale && y >= bounds.y * scale &&
              y < (bounds.y + bounds.height) * scale) {
            return monitor_of(monitor);
          }
        }
        return std::nullopt;
      },
      std::optional<Monitor>());
}

std::optional<Monitor> DesktopShell::primary_monitor() const {
  return on_main(
      []() -> std::optional<Monitor> {
        GdkDisplay* display = gdk_display_get_default();
        // GDK may know no primary monitor; monitor_of turns that null into none.
        return display ? monitor_of(gdk_display_get_primary_monitor(display)) : std::nullopt;
      },
      std::optional<Monitor>());
}

Status DesktopShell::create_tray(TrayConfig config) {
  return on_main(
      [this, config = std::move(config)]() mutable -> Status {
        auto item = std::make_unique<StatusNotifierItem>(
            std::move(config.tooltip), std::move(config.menu),
            StatusNotifierItem::Handlers{std::move(config.on_menu_choice), std::move(config.on_icon_event),
                                         options_.log});
        // The new icon replaces the old only once it has started, so a failure leaves the present
        // tray in place.
        if (auto started = item->start(); !started) return started;
        tray_ = std::move(item);
        return {};
      },
      fail("the shell has ended"));
}

bool DesktopShell::has_tray() const {
  return on_main([this] { return tray_ != nullptr; }, false);
}

Status DesktopShell::set_tray_menu(TrayMenu menu) {
  return with_tray([&](StatusNotifierItem& tray) { tray.set_menu(menu); });
}

Status DesktopShell::set_tray_tooltip(std::string tooltip) {
  return with_tray([&](StatusNotifierItem& tray) { tray.set_tooltip(std::move(tooltip)); });
}

Status DesktopShell::set_tray_title(std::string title) {
  return with_tray([&](StatusNotifierItem& tray) { tray.set_title(std::move(title)); });
}

// Call it on the main thread: the loop is not running yet, so work posted from here would find
// nobody to run it. A failing window or set-up ends the run before the loop starts.
Result<int> DesktopShell::run(const std::vector<WindowConfig>& windows, const std::function<Status()>& set_up) {
  for (const WindowConfig& config : windows) {
    if (auto created = create_window(config); !created) return created.error();
  }
  if (auto ready = set_up(); !ready) return ready.error();
  // Runs what was posted during set-up, and skips the loop if an exit was already requested;
  // gtk_main_quit can't end a loop that has not begun.
  if (main_thread_.run_queued()) gtk_main();
  main_thread_.stop();
  return exit_code_.load();
}

void DesktopShell::request_exit(int code) {
  // The code is stored before the stop, so that run() can't answer with the old one.
  exit_code_ = code;
  main_thread_.stop();
}

}  // namespace quorvel
