// Finding files by the name they had before the application moved them: the stored moves (not
// undone, not to the Trash) whose old file name holds every term, merged into a search's hits
// with a note naming the old folder and name. The caller holds the database lock.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "search/search/search_result.h"

namespace quorvel {

// "Moved here from ~/Downloads (was “old.pdf”)"; the folder home-relative when inside `home`.
std::string moved_file_note(const std::string& src, const std::string& dst, const std::filesystem::path& home);

// The hits with moved files merged in: a hit already listed at a move's destination gets the note
// when it has no snippet; a destination still on disk is put in front as a hit of its own.
Result<std::vector<SearchHit>> add_moved_files(const Database& db, const std::vector<std::string>& terms,
                                               std::vector<SearchHit> hits, const std::filesystem::path& home);

}  // namespace quorvel
