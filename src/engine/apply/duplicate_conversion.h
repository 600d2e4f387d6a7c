// Turns an organize proposal whose file turned out, at the moment of its move, to be already filed
// (an identical file at its destination) into a pending duplicate proposal bound for the archive,
// so the file waits in Cleanup. Called by applying with the database lock held.
#pragma once

#include <filesystem>
#include <string_view>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

// Rewrites the proposal as kind duplicate, category "Duplicate", confidence 97, destination
// archive_month, duplicate_of the identical file, no new name, with the reasons that say so.
Status turn_into_duplicate(const Database& db, std::string_view proposal_id, const std::filesystem::path& identical,
                           const std::filesystem::path& archive_month);

}  // namespace quorvel
