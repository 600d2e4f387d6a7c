// When a project was last changed, for the rule that offers the package folders of idle projects:
// the newest modification time of the project, its version-control markers and what lies within
// a few levels of it (heavy folders skipped, at most 5,000 entries). Reads the disk without
// following links; no lock; never fails.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace quorvel {

// The newest change in whole Unix seconds; none when no time could be read. `packages` (the
// package folder inside the project) counts with its own time but is not looked into.
std::optional<int64_t> newest_project_change(const std::filesystem::path& project, const std::filesystem::path& packages);

}  // namespace quorvel
