// Shell: the application's windows ("main" and "panel"), its tray icon and its event loop. The
// application asks it to create, show and hide windows and hears of window events through
// handlers; a window is never destroyed on a close request, the handlers decide what happens.
// HeadlessShell keeps windows and tray as recorded state and shows the page in the user's browser;
// DesktopShell shows real windows and a tray icon. Tests use FakeShell (tests/support).
// Methods are safe from any thread; handlers run on the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace quorvel {

struct WindowConfig {
  std::string label;
  std::string page;
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool centered = false;
  bool title_hidden = false;
  bool visible = true;
  bool resizable = true;
  bool transparent = false;
  bool decorations = true;
  bool always_on_top = false;
  bool focused = true;
  bool all_workspaces = false;
  bool shadow = true;
};

enum class WindowEvent { CloseRequested, Focused, Unfocused };
using WindowEventHandler = std::function<void(const std::string& label, WindowEvent event)>;

// One entry of the tray menu; an entry with children is a submenu.
struct TrayMenuItem {
  std::string id;
  std::string label;
  bool enabled = true;
  bool separator = false;
  std::vector<TrayMenuItem> children{};
};
using TrayMenu = std::vector<TrayMenuItem>;

// An event of the tray icon, with the icon's rectangle on screen (physical pixels, y downward).
struct TrayIconEvent {
  enum class Kind { Click, DoubleClick, Enter, Move, Leave };
  enum class Button { Left, Right, Middle };
  enum class ButtonState { Pressed, Released };
  Kind kind = Kind::Click;
  Button button = Button::Left;
  ButtonState state = ButtonState::Released;
  double x = 0, y = 0, width = 0, height = 0;
};

// A monitor as the panel's placement needs it; positions and sizes in physical pixels.
struct Monitor {
  double scale = 1;
  // The work area: the screen less the panels and docks of the desktop.
  double x = 0, y = 0, width = 0, height = 0;
};

struct TrayConfig {
  std::string id;
  std::string tooltip;
  TrayMenu menu;
  bool menu_on_left_click = false;
  bool icon_is_template = true;
  std::function<void(const std::string& item_id)> on_menu_choice{};
  std::function<void(const TrayIconEvent& event)> on_icon_event{};
};

class Shell {
 public:
  virtual ~Shell() = default;

  virtual Status create_window(const WindowConfig& config) = 0;
  virtual bool has_window(std::string_view label) const = 0;
  // Shows, unminimises and focuses the window.
  virtual Status show_window(std::string_view label) = 0;
  virtual Status hide_window(std::string_view label) = 0;
  virtual bool window_visible(std::string_view label) const = 0;
  // Sets the window's size in logical points.
  virtual Status set_window_size(std::string_view label, double width, double height) = 0;
  // Sets the appearance of every window: "light", "dark" or "auto" (the system's).
  virtual Status set_window_theme(std::string_view theme) = 0;
  // Moves the window's top-left corner to a point in physical pixels.
  virtual Status set_window_position(std::string_view label, int x, int y) = 0;
  // Gives the window the keyboard focus.
  virtual Status focus_window(std::string_view label) = 0;
  // Every handler hears every window's events.
  virtual void on_window_event(WindowEventHandler handler) = 0;

  // The monitor that contains the point (physical pixels); none when no monitor does.
  virtual std::optional<Monitor> monitor_at(double x, double y) const = 0;
  virtual std::optional<Monitor> primary_monitor() const = 0;

  virtual Status create_tray(TrayConfig config) = 0;
  // True while the tray icon exists (created, and shown where the desktop has a tray).
  virtual bool has_tray() const = 0;
  virtual Status set_tray_menu(TrayMenu menu) = 0;
  virtual Status set_tray_tooltip(std::string tooltip) = 0;
  // The text beside the icon; empty for none.
  virtual Status set_tray_title(std::string title) = 0;

  // Runs the event loop: creates `windows`, runs `set_up` once, then serves events until
  // request_exit. Answers the exit code, or the error of creating a window or of `set_up`.
  virtual Result<int> run(const std::vector<WindowConfig>& windows, const std::function<Status()>& set_up) = 0;
  virtual void request_exit(int code) = 0;
};

}  // namespace quorvel
