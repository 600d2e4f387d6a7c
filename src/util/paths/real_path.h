// The real path of a folder that may not exist yet, for deciding where a path leads: links are
// resolved for the part that exists (a link to nothing is followed to where it points), the rest is
// joined as written. Reads the disk; no lock; any thread.
#pragma once

#include <filesystem>

namespace quorvel {

// The real path of an absolute path; empty for a relative path or when its links cannot be
// resolved (a loop, an unreadable link).
std::filesystem::path real_path_of(const std::filesystem::path& path);

}  // namespace quorvel
