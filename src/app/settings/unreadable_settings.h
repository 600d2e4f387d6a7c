// Keeping a stored settings record that could not be read whole. The program then runs with the
// defaults of the fields it could not read and its next save replaces the record, so the text is
// first kept in the `settings` table under "settings_unreadable_1" (newest) to
// "settings_unreadable_3", the fault is logged, and the keys of the reset fields are kept under
// "settings_reset" for the Home view until the user saves the settings again: nothing the user set
// is lost without a trace. Called by load_settings; the caller holds the database lock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"

namespace quorvel {

inline constexpr int kUnreadableSettingsKept = 3;
inline constexpr std::string_view kSettingsResetKey = "settings_reset";

// Keeps `text` and the reset keys (unless the text is the newest kept one already) and logs
// `fault`; answers whether the text was new. Failed writes are logged and otherwise ignored:
// start-up goes on.
bool keep_unreadable_settings(const Database& db, std::string_view text, std::string_view fault,
                              const std::vector<std::string>& reset_keys);

// The keys the Home view names: none when the user has saved the settings since, or on a failed read.
std::vector<std::string> reset_settings_keys(const Database& db);

// The user saved the settings: the reset is told no longer. Failures are ignored.
void forget_reset_settings(const Database& db);

}  // namespace quorvel
