// The folders the user keeps (under Documents, Desktop, Pictures and the other usual places, a few
// levels deep) and the client and project folders among them, which planning routes files to.
// The index is cached process-wide for 120 seconds behind its own mutex; callers hold the
// database lock while they load it (the cache mutex is always taken after the database lock).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace quorvel {

struct FolderEntry {
  std::filesystem::path path;
  std::string name;  // last component, lower-cased
  unsigned depth = 0;  // 1 for a root below home
  bool in_project = false;  // some folder between the root and this one is a code project
  bool operator==(const FolderEntry&) const = default;
};

struct WorkFolder {
  std::string name;   // the folder's last component as it is
  std::string words;  // name_to_words of the name
  std::filesystem::path path;
  bool operator==(const WorkFolder&) const = default;
};

struct KnownFolderIndex {
  std::vector<FolderEntry> folders;  // walk order, at most 8,000
  std::vector<WorkFolder> work_folders;
};

// Walks the usual places under `home` (or answers the cached walk of the last 120 seconds for the
// same home). Folders inside `left_out` are not indexed. Never fails.
KnownFolderIndex load_known_folder_index(const std::filesystem::path& home,
                                         const std::vector<std::filesystem::path>& left_out,
                                         const Clock& clock = Clock::system());

// Forgets the cached walk so the next load sees changes made since.
void reset_known_folder_index_cache();

// True when any code-project marker exists inside the folder (links followed).
bool is_project_folder(const std::filesystem::path& folder);

// True when `path` equals `folder` or lies inside it, comparing whole components.
bool path_is_within(const std::filesystem::path& path, const std::filesystem::path& folder);

// How many times the disk was walked (not answered from the cache); for tests.
uint64_t known_folder_walk_count();

}  // namespace quorvel
