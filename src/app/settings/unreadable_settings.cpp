/*
 * Files an unreadable settings text in the first of its numbered slots and the list of reset keys
 * beside it. Older texts move up first, then the new text is written, then the keys, and each step
 * runs only if the one before it succeeded. The list stays readable until it is deleted.
 */
#include "app/settings/unreadable_settings.h"

#include <nlohmann/json.hpp>

#include "app/db/markers.h"
#include "app/log/app_log.h"
#include "platform/json/bounded_json.h"

namespace quorvel {
namespace {

std::string kept_key(int index) { return "settings_unreadable_" + std::to_string(index); }

// Moves every kept text one place older; the oldest falls out.
Status make_room(const Database& db) {
  // Goes from the oldest slot down, so each text is copied before its own slot is overwritten: 2
  // to 3, then 1 to 2. Counting up would put text 1 in every slot.
  for (int index = kUnreadableSettingsKept - 1; index >= 1; --index) {
    auto older = settings_value(db, kept_key(index));
    if (!older) return older.error();
    if (!*older) continue;
    if (auto saved = save_setting_value(db, kept_key(index + 1), **older); !saved) return saved;
  }
  return {};
}

}  // namespace

bool keep_unreadable_settings(const Database& db, std::string_view text, std::string_view fault,
                              const std::vector<std::string>& reset_keys) {
  const std::string newest = kept_key(1);
  write_app_log("settings: the stored record is not wholly readable (" + std::string(fault) +
                "); those fields take their defaults and organising is paused, the record is kept as " + newest);
  auto kept = settings_value(db, newest);
  // A failed read counts as not kept.
  if (kept && *kept && **kept == text) return false;  // kept and told at an earlier start
  Status saved = make_room(db);
  if (saved) saved = save_setting_value(db, newest, text);
  if (saved) saved = save_setting_value(db, kSettingsResetKey, nlohmann::json(reset_keys).dump());
  if (!saved) write_app_log("settings: couldn't keep the unreadable record: " + saved.error().message);
  // True even after a failed write: the text was new, not necessarily stored.
  return true;
}

std::vector<std::string> reset_settings_keys(const Database& db) {
  auto stored = settings_value(db, kSettingsResetKey);
  if (!stored || !*stored) return {};
  auto reading = read_bounded_json(**stored, RepeatedKeys::refused);
  std::vector<std::string> keys;
  if (!reading.value || !reading.value->is_array()) return keys;
  for (const auto& key : *reading.value) {
    // Items that aren't strings are passed over: ["a", 1] gives just "a".
    if (key.is_string()) keys.push_back(key.get<std::string>());
  }
  return keys;
}

void forget_reset_settings(const Database& db) { (void)delete_settings_value(db, kSettingsResetKey); }

}  // namespace quorvel
