/*
 * Reads the keys of reset settings from the database, then goes one of two ways: any key leaves
 * the pause alone and opens Preferences, none clears it.
 */
#include "service/resume_organizing.h"

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/log/app_log.h"
#include "app/settings/settings_tabs.h"
#include "app/settings/unreadable_settings.h"
#include "app/startup/window_events.h"
#include "service/interface_events.h"

namespace quorvel {

bool resume_unless_settings_reset(AppHandle& app) {
  const std::vector<std::string> reset = [&] {
    // The guard ends with the lambda, so the database is unlocked before a window is shown or the
    // settings are updated.
    DbGuard db = app.state->lock_db();
    return reset_settings_keys(*db);
  }();
  if (!reset.empty()) {
    write_app_log("not resumed: settings that were reset are shown first");
    show_main_window(app);
    (void)emit_text_event(app, "quorvel://preferences", std::string(preferences_tab_of(reset.front())));
    return false;
  }
  (void)app.state->update_settings([](Settings& settings) { settings.paused = false; });
  return true;
}

}  // namespace quorvel
