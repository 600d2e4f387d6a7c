// Reading a freedesktop.org trash record (".trashinfo"): shared by finding items in the trash and
// settling moves into it that were cut short. Pure file reads; safe from any thread.
#pragma once

#include <filesystem>
#include <optional>

namespace quorvel {

// Where the item of `record` (in "<trash_dir>/info") came from, normalised; none when the record
// cannot be read or names no path.
std::optional<std::filesystem::path> recorded_original(const std::filesystem::path& trash_dir,
                                                       const std::filesystem::path& record);

}  // namespace quorvel
