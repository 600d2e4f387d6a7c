// The finding rules: turn one scan's tree and candidate lists into the report's `findings`
// (developer caches at fixed places, application caches, web-view caches, idle projects'
// packages; nested ones dropped) and `bigFiles` (the 50 largest files). Run by the scan after its
// walk, on that scan's own data; only the idle-project rule reads the disk; never fails.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "space/folder_node.h"
#include "space/home_walk.h"
#include "space/scan_thresholds.h"
#include "space/storage_finding.h"

namespace quorvel {

struct FindingLists {
  std::vector<StorageFinding> findings;
  std::vector<StorageFinding> big_files;
};

// `now` is the scan's finishedAt, against which projects are judged idle.
FindingLists run_finding_rules(const FolderNode& root, const std::filesystem::path& home,
                               const std::vector<DeveloperFolderCandidate>& developer_folders,
                               std::vector<LargeFileCandidate> large_files, const ScanThresholds& thresholds,
                               int64_t now);

}  // namespace quorvel
