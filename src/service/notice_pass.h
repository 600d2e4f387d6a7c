// The notice pass the background loop runs twice an hour for an onboarded user: reminders that
// organising is still paused, notices about watched folders that cannot be reached, and at most
// one nudge. Its markers live in the settings table. Runs on the loop's thread; takes a settings
// copy, then the database lock, and posts its notices after releasing it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app_handle.h"
#include "app/db/sqlite.h"
#include "platform/clock.h"
#include "service/notices.h"

namespace quorvel {

// Keeps "paused_since" and "paused_notices" for a pause (deletes both when not paused); the
// paused reminder when the pause newly reached a day (level 1) or three days (level 2).
std::optional<Notice> note_pause(const Database& db, bool paused, int64_t now);

// Lists every watched folder, stores the texts of those that fail as "folder_notices", and answers
// the notice about those that were not failing at the last check.
std::optional<Notice> check_watched_folders(const Database& db, const std::vector<std::string>& watched,
                                            const std::filesystem::path& home);

// The whole pass; nothing for a user who has not finished onboarding.
void run_notice_pass(AppHandle& app, const Clock& clock);

}  // namespace quorvel
