/*
 * Turns start at login on unless a marker in the database says that was already settled.
 */
#include "app/startup/start_at_login_default.h"

#include "app/app_state.h"
#include "app/db/markers.h"
#include "app/log/app_log.h"

namespace quorvel {

void apply_start_at_login_default(AppHandle& app) {
  if (!app.state || !app.state->current_settings().onboarded) return;
  DbGuard db = app.state->lock_db();
  auto marker = settings_value(*db, "login_item_default");
  if (marker && marker->has_value()) return;
  (void)save_setting_value(*db, "login_item_default", "1");
  // The marker is written before the attempt, so a failed enable is not tried again at the next
  // start.
  auto enabled = app.autostart.is_enabled();
  if (enabled && *enabled) return;
  if (auto turned_on = app.autostart.enable(); turned_on) {
    write_app_log("start at login: turned on (default)");
  } else {
    write_app_log("start at login: couldn't turn on: " + turned_on.error().message);
  }
}

}  // namespace quorvel
