// Where a path really is on disk: every link on the way and at its end followed, "." and ".."
// resolved, as the system opens it. Decisions that depend on a path's place (inside a watched
// folder, inside the home, the folder a file already sits in) are taken on this form, never on the
// text a caller gave. Reads the file system; no lock; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace quorvel {

// The real path of an existing entry; none when any part of it is missing or cannot be resolved.
std::optional<std::filesystem::path> real_path(const std::filesystem::path& path);

// The real path of a path that may not exist yet, for deciding where it leads: links are resolved
// for the part that exists (a link to nothing is followed to where it points), the rest is joined as
// written. Empty for a relative path or when its links cannot be resolved (a loop, an unreadable
// link).
std::filesystem::path real_path_of(const std::filesystem::path& path);

// real_path_of each path, those that cannot be resolved left out.
std::vector<std::filesystem::path> real_paths_of(const std::vector<std::filesystem::path>& paths);

}  // namespace quorvel
