// Keeps the records that name a file by its path (file index, dated reminders, language-model
// hints) in step with a move. Called by applying and undo with the database lock held.
#pragma once

#include <filesystem>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

// Drops a stale index row at new_path, renames the index row of old_path (and rewrites its
// full-text row), then moves dated reminders and hints along; a row that would collide with one
// already at new_path stays where it is. The first failing statement's error is returned.
Status repoint_file_records(const Database& db, const std::filesystem::path& old_path,
                           const std::filesystem::path& new_path);

// Moves only the dated reminders and hints along, for a file whose new path has an index row of
// its own that must stay (a row that would collide stays where it is).
Status repoint_path_records(const Database& db, const std::filesystem::path& old_path,
                            const std::filesystem::path& new_path);

}  // namespace quorvel
