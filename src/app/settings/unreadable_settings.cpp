#include "app/settings/unreadable_settings.h"

#include <string>

#include "app/db/markers.h"
#include "app/log/app_log.h"

namespace quorvel {
namespace {

std::string kept_key(int index) { return "settings_unreadable_" + std::to_string(index); }

// Moves every kept text one place older; the oldest falls out.
Status make_room(const Database& db) {
  for (int index = kUnreadableSettingsKept - 1; index >= 1; --index) {
    auto older = settings_value(db, kept_key(index));
    if (!older) return older.error();
    if (!*older) continue;
    if (auto saved = save_setting_value(db, kept_key(index + 1), **older); !saved) return saved;
  }
  return {};
}

}  // namespace

void keep_unreadable_settings(const Database& db, std::string_view text, std::string_view fault) {
  const std::string newest = kept_key(1);
  write_app_log("settings: the stored record is unreadable (" + std::string(fault) +
                "); running on the defaults, the record is kept as " + newest);
  auto kept = settings_value(db, newest);
  if (kept && *kept && **kept == text) return;  // kept at an earlier start
  Status saved = make_room(db);
  if (saved) saved = save_setting_value(db, newest, text);
  if (!saved) write_app_log("settings: couldn't keep the unreadable record: " + saved.error().message);
}

}  // namespace quorvel
