// Putting one moved file or folder back where it came from, and removing the folders its move
// created once they hold nothing of the user's. Called by undo on the caller's thread; takes no
// lock.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace quorvel {

inline constexpr std::string_view kNothingToRestore = "It was moved or deleted since — nothing to restore";

// Moves the item at current back to source, or to the first free name next to it when something
// else is there now (nothing is replaced), recreating source's folder when it is gone; then
// removes the created folders (outermost first, as recorded) from the last one back, stopping at
// the first that still holds something. Answers the final path. Errors: "It was moved or deleted
// since — nothing to restore" (kind gone) when nothing is at current, "Could not recreate {folder}" over the
// cause, and the errors of the safe moves.
Result<std::filesystem::path> restore_to_source(const std::filesystem::path& current,
                                                const std::filesystem::path& source,
                                                const std::vector<std::filesystem::path>& created_dirs);

}  // namespace quorvel
