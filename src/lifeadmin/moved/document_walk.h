// The bounded walk over the user's document folders that the moved-document search and the
// dated-documents scan share: depth-first from the last root, eight folder levels deep, never into
// hidden, package, build or dependency folders or git working copies, links not followed. Reads
// the disk only; takes no lock.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvel {

// Calls `on_file` for every entry that is not a folder or a link, with its name and its own
// status. The walk ends at once when it would see more than `entry_limit` entries.
void walk_document_folders(
    const std::vector<std::filesystem::path>& roots, size_t entry_limit,
    const std::function<void(const std::filesystem::path&, const std::string& name, const struct stat&)>& on_file);

}  // namespace quorvel
