// Every indexed text at once, for scans over all indexed files (company discovery, dated
// documents, the file index). The caller holds the database lock.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

// (path, text) of every `files` row that is not a folder, in the order SQLite delivers them;
// a NULL text is absent. A database error gives that error and no partial list.
Result<std::vector<std::pair<std::string, std::optional<std::string>>>> load_file_texts(const Database& db);

}  // namespace quorvel
