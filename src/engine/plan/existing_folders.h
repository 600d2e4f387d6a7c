// The user's own folders for a sort of file: which of several same-named folders to prefer, how
// many already-filed files each holds, and whether a folder is split by year. Pure functions of
// the known folder index and the learning context's file lists; used by the default destination.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/known_folders/known_folder_index.h"

namespace quorvel {

// How many of the paths lie inside the folder (by whole components).
size_t count_paths_inside(const std::vector<std::string>& paths, const std::filesystem::path& folder);

// Leaves out candidates strictly inside a folder kept whole, then prefers: more of the filed
// paths inside; inside the library root; smaller depth. On a full tie the later candidate wins.
std::optional<FolderEntry> pick_best_folder(const std::vector<FolderEntry>& candidates,
                                            const std::vector<std::string>& filed_paths,
                                            const std::filesystem::path& library_root,
                                            const std::vector<std::filesystem::path>& folders_kept_whole);

// True when an entry directly inside the folder is named like a year (its first 4 characters are
// ASCII digits).
bool has_year_subfolders(const std::vector<FolderEntry>& entries, const std::filesystem::path& folder);

// True when some entry directly inside the folder has year subfolders.
bool sibling_has_year_subfolders(const std::vector<FolderEntry>& entries, const std::filesystem::path& folder);

// True when the folder is one of the entries.
bool is_indexed_folder(const std::vector<FolderEntry>& entries, const std::filesystem::path& folder);

}  // namespace quorvel
