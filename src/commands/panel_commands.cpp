// The menu-bar panel's own commands: hide it, fit it to its page's height, and leave it for the
// main window. The panel's state and placement belong to the tray service (PanelState).
// Run on the main thread; the kept height is stored before any window is touched.
#include <algorithm>

#include "app/events/events.h"
#include "app/startup/window_events.h"
#include "commands/command_groups.h"
#include "service/panel_state.h"

namespace quorvel {
namespace {

constexpr double kPanelWidth = 380;
constexpr double kLowestPanel = 160;
constexpr double kTallestPanel = 640;

void panel_resize(AppHandle& app, PanelState& panel, double height) {
  const double kept = std::clamp(height, kLowestPanel, kTallestPanel);
  panel.lock_panel_state().height() = kept;
  if (!app.shell.has_window("panel")) return;
  (void)app.shell.set_window_size("panel", kPanelWidth, kept);
  place_panel_under_tray(app, panel);
}

void panel_open_main(AppHandle& app, const std::optional<std::string>& view) {
  hide_panel(app);
  show_main_window(app);
  if (view) (void)emit_event("quorvel://navigate", *view);
}

}  // namespace

void register_panel_commands(Dispatcher& dispatcher, AppHandle& app, PanelState& panel) {
  dispatcher.set_body("panel_hide", command_body([&app]() -> CommandResult {
                        hide_panel(app);
                        return nullptr;
                      }));
  dispatcher.set_body("panel_resize", command_body({"height"}, [&app, &panel](double height) -> CommandResult {
                        panel_resize(app, panel, height);
                        return nullptr;
                      }));
  dispatcher.set_body("panel_open_main", command_body({"view"}, [&app](std::optional<std::string> view) -> CommandResult {
                        panel_open_main(app, view);
                        return nullptr;
                      }));
}

}  // namespace quorvel
