// Where a document listed for a tax pack is now. Organising may move it between the listing and
// the reading (the company-folder pass runs at any time); every move is recorded, so the pack
// reads it from its new place rather than failing. Callers hold the database lock.
#pragma once

#include <filesystem>
#include <optional>

#include "app/db/sqlite.h"

namespace quorvel {

// `path` while something is there; otherwise where the recorded moves of it, or of a folder
// holding it, took it (followed through later moves); none when it is nowhere known.
std::optional<std::filesystem::path> document_now(const Database& db, const std::filesystem::path& path);

}  // namespace quorvel
