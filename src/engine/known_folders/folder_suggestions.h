// Completing a folder name while the user types a destination: the known folders whose name
// contains the typed text, best first. Takes only the known-folder cache's mutex (never the
// database lock), so it runs beside organise runs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/known_folders/known_folder_index.h"
#include "platform/clock.h"

namespace quorvel {

// At most eight folder paths (invalid UTF-8 replaced). The query is trimmed and lower-cased; under
// two bytes it answers nothing without loading the index. A folder matches when its name contains
// the query or its whole lower-cased path ends with it; names that begin with the query come
// first, then shallower folders, then index order. The archive folder and what lies below it are
// never suggested. The index comes from `cache` (its walk is reused while the user types).
std::vector<std::string> folder_suggestions(const std::filesystem::path& home, const std::filesystem::path& archive,
                                            std::string_view query, KnownFolderCache& cache, const Clock& clock);

}  // namespace quorvel
