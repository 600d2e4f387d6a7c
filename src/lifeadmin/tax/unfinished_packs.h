// The record of tax packs being written: each archive's hidden path is stored before a byte of it
// is written and dropped once it has its real name, so what a kill leaves is provably ours and is
// the only thing start-up removes. Callers hold the database lock.
#pragma once

#include <filesystem>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

// Records `archive` (a real path) as being written.
Status note_unfinished_pack(const Database& db, const std::filesystem::path& archive);

// Drops the record of `archive`.
void forget_unfinished_pack(const Database& db, const std::filesystem::path& archive);

// Every archive recorded as being written; none when the database cannot be read.
std::vector<std::filesystem::path> unfinished_packs(const Database& db);

}  // namespace quorvel
