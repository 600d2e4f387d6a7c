/*
 * Hides windows on a close request instead of letting them go, and brings the main one back. A
 * marker in the database decides whether closing the main window also sends the notice.
 */
#include "app/startup/window_events.h"

#include "app/app_state.h"
#include "app/db/markers.h"
#include "app/services.h"

namespace quorvel {
namespace {

// Whether the once-only notice about working in the background is due now; marks it given.
bool background_notice_due(AppState& state) {
  const Settings settings = state.current_settings();
  // Reading and writing the marker share one lock, which is released on return, before the caller
  // sends the notice.
  DbGuard db = state.lock_db();
  auto marker = settings_value(*db, "background_notice");
  const bool given = marker && marker->has_value();
  // Before onboarding no marker is written, so the notice can still come at a later close.
  if (given || !settings.onboarded) return false;
  (void)save_setting_value(*db, "background_notice", "1");
  return true;
}

}  // namespace

void handle_window_event(AppHandle& app, const std::string& label, WindowEvent event) {
  if (event != WindowEvent::CloseRequested) return;
  (void)app.shell.hide_window(label);
  if (label != "main") return;
  set_dock_visible(app, false);
  if (!app.state || !background_notice_due(*app.state)) return;
  services().send_notice(app, "Quorvel is still working",
                         "It keeps organizing new files in the background. Find it in the tray — click the icon to "
                         "search.",
                         NoticeAction::Navigate{"home"});
}

void show_main_window(AppHandle& app) {
  set_dock_visible(app, true);
  (void)app.shell.show_window("main");
}

void hide_panel(AppHandle& app) {
  if (app.shell.has_window("panel")) (void)app.shell.hide_window("panel");
}

void set_dock_visible(AppHandle&, bool) {}

}  // namespace quorvel
