/*
 * Turns tray icon events and the panel's loss of focus into showing, hiding and placing the panel
 * window. Icon events store the icon's rectangle, and placement reads it back, so the panel lands
 * under the icon as last seen. A click on the icon of an open panel can also blur the panel before
 * the release arrives; the hover flag and the time of the last blur hide keep that release from
 * opening it again.
 */
#include "service/panel_state.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/events/events.h"
#include "app/startup/window_events.h"

namespace quorvel {
namespace {

TrayRect rect_of(const TrayIconEvent& event) { return {event.x, event.y, event.width, event.height}; }

// Presses arrive as Click events too, so the state is checked; without it one physical click would
// toggle the panel twice.
bool is_left_release(const TrayIconEvent& event) {
  return event.kind == TrayIconEvent::Kind::Click && event.button == TrayIconEvent::Button::Left &&
         event.state == TrayIconEvent::ButtonState::Released;
}

// The left click: hides an open panel, else opens it unless its blur just hid it.
void toggle_panel(AppHandle& app, PanelState& panel) {
  const bool visible = app.shell.has_window("panel") && app.shell.window_visible("panel");
  const std::optional<std::int64_t> hidden_at = panel.last_hidden();
  // This hide does not stamp the time, so it starts no guard and the next click may open the panel
  // at once.
  if (visible) {
    hide_panel(app);
    return;
  }
  // The guard ends exactly at 400 ms: a difference of 399 still refuses, 400 opens. A negative
  // difference counts as 0 and refuses.
  if (hidden_at && std::max<std::int64_t>(app.clock.uptime_ms() - *hidden_at, 0) < kReopenGuardMs) return;
  if (!app.shell.has_window("panel")) return;
  place_panel_under_tray(app, panel);
  (void)app.shell.show_window("panel");
  (void)app.shell.focus_window("panel");
  (void)emit_event("quorvel://panel", {{"focus", true}});
}

}  // namespace

std::optional<TrayRect> PanelState::tray_rect() const {
  std::lock_guard lock(rect_mutex_);
  return tray_rect_;
}

void PanelState::set_tray_rect(TrayRect rect) {
  std::lock_guard lock(rect_mutex_);
  tray_rect_ = rect;
}

std::optional<std::int64_t> PanelState::last_hidden() const {
  std::lock_guard lock(hidden_mutex_);
  return last_hidden_;
}

void PanelState::set_last_hidden(std::int64_t uptime_ms) {
  std::lock_guard lock(hidden_mutex_);
  last_hidden_ = uptime_ms;
}

void handle_tray_icon_event(AppHandle& app, PanelState& panel, const TrayIconEvent& event) {
  switch (event.kind) {
    case TrayIconEvent::Kind::Enter:
      panel.set_tray_rect(rect_of(event));
      panel.pointer_over_icon = true;
      return;
    case TrayIconEvent::Kind::Move:
      panel.set_tray_rect(rect_of(event));
      return;
    case TrayIconEvent::Kind::Leave:
      panel.pointer_over_icon = false;
      return;
    case TrayIconEvent::Kind::DoubleClick:
      return;
    case TrayIconEvent::Kind::Click:
      if (!is_left_release(event)) return;  // the other buttons belong to the menu
      // Stored before the toggle, because placement reads the rectangle from the panel state and
      // not from the event.
      panel.set_tray_rect(rect_of(event));
      toggle_panel(app, panel);
      return;
  }
}

void hide_panel_on_blur(AppHandle& app, PanelState& panel, WindowEvent event) {
  if (event != WindowEvent::Unfocused) return;
  if (!app.shell.has_window("panel") || !app.shell.window_visible("panel")) return;
  if (panel.pointer_over_icon) return;  // the click under way toggles the panel itself
  hide_panel(app);
  panel.set_last_hidden(app.clock.uptime_ms());
}

void place_panel_under_tray(AppHandle& app, PanelState& panel) {
  const std::optional<TrayRect> icon = panel.tray_rect();
  // The accessor is a temporary, so the height lock is released at the end of this statement,
  // before the window calls below.
  const double height = panel.lock_panel_state().height();
  // Before any icon event the monitor is looked up at (0, 0), and panel_position, given no icon,
  // picks the top right corner.
  const double cx = icon ? icon->x + icon->width / 2 : 0;
  const double cy = icon ? icon->y + icon->height / 2 : 0;
  std::optional<Monitor> monitor = app.shell.monitor_at(cx, cy);
  if (!monitor) monitor = app.shell.primary_monitor();
  if (!monitor) return;  // the panel opens where it was last
  const PanelPosition at = panel_position(icon, height, *monitor);
  (void)app.shell.set_window_position("panel", at.x, at.y);
}

void fill_panel_services(Services& services, PanelState& panel) {
  // Both hooks capture the panel by reference, so it must outlive the services and their copies.
  services.handle_tray_icon_event = [&panel](AppHandle& app, const TrayIconEvent& event) {
    handle_tray_icon_event(app, panel, event);
  };
  services.handle_panel_focus = [&panel](AppHandle& app, WindowEvent event) { hide_panel_on_blur(app, panel, event); };
}

}  // namespace quorvel
