// Keeping a stored settings record that could not be read. The program then runs on the defaults
// and its next save replaces the record, so the text is first kept in the `settings` table under
// "settings_unreadable_1" (newest) to "settings_unreadable_3" and the fault is logged: nothing the
// user set is lost without a trace. Called by load_settings; the caller holds the database lock.
#pragma once

#include <string_view>

#include "app/db/sqlite.h"

namespace quorvel {

inline constexpr int kUnreadableSettingsKept = 3;

// Keeps `text` (unless it is the newest kept one already) and logs `fault`. Failed writes are
// logged and otherwise ignored: start-up goes on with the defaults.
void keep_unreadable_settings(const Database& db, std::string_view text, std::string_view fault);

}  // namespace quorvel
