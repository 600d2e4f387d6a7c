/*
 * Reads and writes single rows of the settings table by key. settings_value is the one reader, and
 * the functions built on it treat a failed read like a missing row. Only settings_value itself
 * tells the two apart.
 */
#include "app/db/markers.h"

#include <charconv>

namespace quorvel {

Result<std::optional<std::string>> settings_value(const Database& db, std::string_view key) {
  auto stmt = db.prepare("SELECT value FROM settings WHERE key = ?1");
  if (!stmt) return stmt.error();
  stmt->bind(1, key);
  auto row = stmt->step();
  if (!row) return row.error();
  if (!*row) return std::optional<std::string>();
  return std::optional<std::string>(stmt->text(0));
}

Status save_setting_value(const Database& db, std::string_view key, std::string_view value) {
  auto changed = db.execute(
      "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", key,
      value);
  if (!changed) return changed.error();
  return {};
}

bool set_settings_value_once(const Database& db, std::string_view key, std::string_view value) {
  auto stored = settings_value(db, key);
  // A failed read also goes on to the write and answers true, so the caller acts as if the value
  // were new.
  if (stored && *stored && **stored == value) return false;
  (void)save_setting_value(db, key, value);
  return true;
}

std::optional<int64_t> stored_integer(const Database& db, std::string_view key) {
  auto stored = settings_value(db, key);
  if (!stored || !*stored) return std::nullopt;
  const std::string& text = **stored;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so the end is checked too: "12x"
  // parses as 12 but gives none. A number too large for 64 bits sets the error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int64_t settings_integer(const Database& db, std::string_view key) { return stored_integer(db, key).value_or(0); }

Status delete_settings_value(const Database& db, std::string_view key) {
  auto changed = db.execute("DELETE FROM settings WHERE key = ?1", key);
  if (!changed) return changed.error();
  return {};
}

}  // namespace quorvel
