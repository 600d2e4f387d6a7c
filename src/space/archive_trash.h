// trash_archive_contents: the body of trash_archive. Moves everything in the archive folder to
// the Trash, entry by entry, without recording it (the History cannot bring these back). Each move
// is journalled before it happens, like the disk clean-up's, so that a kill part-way is settled at
// the next start (no Trash record is left without its item). The caller holds the database lock
// for the whole call and sends "quorvel://updated" when something moved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/db/sqlite.h"
#include "app/settings/settings.h"
#include "platform/result.h"
#include "platform/trash.h"

namespace quorvel {

struct ArchiveTrashOutcome {
  uint64_t moved = 0;
  uint64_t tried = 0;
  std::string first_failure;  // the reason for the first entry left in place
};

// Every entry is tried. Fails when moving to the Trash is turned off; a missing or empty archive
// moves nothing.
Result<ArchiveTrashOutcome> trash_archive_contents(const Database& db, const Settings& settings,
                                                   const std::filesystem::path& home, const Trash& trash);

// "Couldn't move {n} of {m} items to the Trash: {reason}" for an outcome with failures, else none.
std::optional<std::string> archive_trash_failure_text(const ArchiveTrashOutcome& outcome);

}  // namespace quorvel
