// Keeps the records that name a file by its path (file index, dated reminders, language-model
// hints) in step with a move. Called by applying and undo with the database lock held.
#pragma once

#include <filesystem>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

// What becomes of the renamed index row's full-text row.
enum class FullTextRow {
  rewrite,         // rewritten now, with the new path and name
  left_to_caller,  // the caller writes it once after many moves (refresh_file_index)
};

// Drops a stale index row at new_path (and its full-text row), renames the index row of old_path,
// then moves dated reminders and hints along, and the bills the file paid name it at new_path; a
// row that would collide with one already at new_path stays where it is. The first failing
// statement's error is returned.
Status repoint_file_records(const Database& db, const std::filesystem::path& old_path,
                           const std::filesystem::path& new_path, FullTextRow full_text);

// Moves only the dated reminders, the paid marks naming the file and the hints along, for a file
// whose new path has an index row of its own that must stay (a row that would collide stays
// where it is).
Status repoint_path_records(const Database& db, const std::filesystem::path& old_path,
                            const std::filesystem::path& new_path);

}  // namespace quorvel
