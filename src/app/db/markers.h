// Key-value markers: small values the application keeps for itself in the `settings` table
// (migration markers, once-only flags, last notice times, counters). Callers hold the database lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

// The key's text, nothing when there is no row, or the database error.
Result<std::optional<std::string>> settings_value(const Database& db, std::string_view key);

// Stores a text under a key, replacing what was there.
Status save_setting_value(const Database& db, std::string_view key, std::string_view value);

// False when the stored value already equals `value`; otherwise stores it (a failed write is
// ignored) and answers true. Never fails.
bool set_settings_value_once(const Database& db, std::string_view key, std::string_view value);

// The key's value read as a signed decimal integer; none when missing, unreadable or not a number.
std::optional<int64_t> stored_integer(const Database& db, std::string_view key);

// The key's value read as a decimal integer; 0 when missing, unreadable or not a number.
int64_t settings_integer(const Database& db, std::string_view key);

// Removes the key's row; the database error, if any.
Status delete_settings_value(const Database& db, std::string_view key);

}  // namespace quorvel
