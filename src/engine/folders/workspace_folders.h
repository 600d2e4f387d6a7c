// Where the user keeps code and design work, found in the known folder index: the workspace root
// (~/Projects, ~/Code, …), named folders inside it, and library folders with given names.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/known_folders/known_folder_index.h"
#include "util/standard_folders.h"

namespace quorvel {

using NameList = std::vector<std::string_view>;

// The known top-level workspace folder (workspace, projects, developer, code, dev, repos, src —
// the earliest name in that list wins), else home/Projects whether it exists or not.
std::filesystem::path workspace_root_folder(const std::vector<FolderEntry>& known, const std::filesystem::path& home);

// A known folder directly in the workspace root named one of `names` (tried in order).
std::optional<std::filesystem::path> find_workspace_child_named(const std::vector<FolderEntry>& known,
                                                                const std::filesystem::path& home,
                                                                const NameList& names);

// The first entry directly inside `parent` whose lower-case name is one of `names`.
std::optional<FolderEntry> find_named_child_entry(const std::vector<FolderEntry>& entries,
                                                  const std::filesystem::path& parent, const NameList& names);

// Entries named one of `names`, outside code projects, under the home's Documents, Pictures,
// Movies, Videos or Music or the user's documents, pictures, videos or music folder.
std::vector<FolderEntry> find_named_library_folders(const std::vector<FolderEntry>& entries, const NameList& names,
                                                    const StandardFolders& standard);

// Where design work goes: a design folder in the workspace, else a library design folder, else
// Design in the user's documents folder.
std::filesystem::path design_folder_destination(const std::vector<FolderEntry>& known,
                                                const StandardFolders& standard);

}  // namespace quorvel
