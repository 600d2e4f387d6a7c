// The disk-space scan's walk over the home folder: measures every folder (allocated bytes, hard
// links once), builds the kept folder tree and collects the large files, developer folders and
// skipped places the finding rules need. Folders are opened relative to their parent without
// following links, so a folder swapped for a link while the walk runs is not entered. Runs on a
// pool of its own (at most 8 threads, 16 MiB stacks); below a few dozen levels folders are walked
// with a stack of its own, so no depth of folders can exhaust a thread's stack. Reads only;
// takes no application lock.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "space/folder_node.h"
#include "space/scan_thresholds.h"
#include "space/storage_progress.h"

namespace quorvel {

struct WalkPlaces {
  std::filesystem::path home;
  std::filesystem::path archive;     // its files are never large-file candidates
  std::filesystem::path home_trash;  // "$XDG_DATA_HOME/Trash": not read, like ~/.Trash
  ScanThresholds thresholds;
  // Tests: folders whose listing is made to fail (running as root, nothing is unreadable).
  std::function<bool(const std::filesystem::path&)> listing_fails;
};

struct LargeFileCandidate {
  std::optional<int64_t> modified;
  std::string path;
  uint64_t bytes = 0;  // counted (allocated) bytes
  uint64_t size = 0;   // st_size
};

struct DeveloperFolderCandidate {
  std::filesystem::path path;
  uint64_t bytes = 0;
  uint64_t items = 0;
};

struct HomeWalkResult {
  FolderNode tree;
  std::vector<LargeFileCandidate> large_files;
  std::vector<DeveloperFolderCandidate> developer_folders;
  std::vector<std::string> skipped_labels;
};

// Walks the home folder; a set `cancel` makes every folder started afterwards come back empty.
// Fails with the system's text when the home folder cannot be examined or the pool not made.
Result<HomeWalkResult> walk_home(const WalkPlaces& places, const std::atomic<bool>& cancel, StorageProgress& progress);

}  // namespace quorvel
