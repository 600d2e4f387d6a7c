// The folders the user keeps (under Documents, Desktop, Pictures and the other usual places, a few
// levels deep) and the client and project folders among them, which planning routes files to.
// Built once per organise run (or taken from a KnownFolderCache) while the run holds the database
// lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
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

// Walks the usual places under `home`. Folders inside `left_out` are not indexed. Never fails.
KnownFolderIndex load_known_folder_index(const std::filesystem::path& home,
                                         const std::vector<std::filesystem::path>& left_out);

// The last walk, reused for 120 seconds so that a burst of organise runs walks the disk once. One
// lives with whoever starts organise runs and reaches each run through its environment. A walk
// is reused only for the same home, the same folders left out and the same `moves_stamp` (what
// the database says about recorded and undone moves), so applying and undoing need not empty it.
// Safe from any thread; its mutex is taken after the database lock.
class KnownFolderCache {
 public:
  KnownFolderIndex load(const std::filesystem::path& home, const std::vector<std::filesystem::path>& left_out,
                        const std::string& moves_stamp, const Clock& clock);
  // How many times this cache walked the disk; for tests.
  uint64_t walk_count() const;

 private:
  struct Key {
    std::filesystem::path home;
    std::vector<std::filesystem::path> left_out;
    std::string moves_stamp;
    bool operator==(const Key&) const = default;
  };
  mutable std::mutex mutex_;
  std::optional<Key> key_;
  KnownFolderIndex index_;
  int64_t built_at_ = 0;
  uint64_t walks_ = 0;
};

// Where the walk starts: the user's documents, desktop, pictures, videos and music folders as the
// desktop names them, then the other usual places under `home` (known_folder_roots), each once.
std::vector<std::filesystem::path> known_folder_root_paths(const std::filesystem::path& home);

// True when any code-project marker exists inside the folder (links followed).
bool is_project_folder(const std::filesystem::path& folder);

// True when `path` equals `folder` or lies inside it, comparing whole components.
bool path_is_within(const std::filesystem::path& path, const std::filesystem::path& folder);


}  // namespace quorvel
