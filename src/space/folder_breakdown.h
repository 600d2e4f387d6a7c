// folder_breakdown: the body of storage_folder. One folder of the kept scan: its total, the trail
// back to home, its kept sub-folders from the tree and its files listed afresh, biggest first.
// Holds the kept scan's lock for the whole call (the listing included); changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/result.h"
#include "space/storage_report.h"

namespace quorvel {

struct PathCrumb {
  std::string name;
  std::string path;
};

struct StorageFolderEntry {
  std::string name;
  std::string path;
  uint64_t bytes = 0;
  uint64_t items = 0;
  bool folder = false;
  bool open = false;
  std::optional<FolderNote> note;
  FileKind kind = FileKind::Other;
};

struct FolderBreakdown {
  std::string path;
  uint64_t bytes = 0;
  uint64_t items = 0;
  std::vector<PathCrumb> crumbs;
  std::vector<StorageFolderEntry> entries;
  uint64_t other_bytes = 0;
  uint64_t other_count = 0;
};

// The breakdown of `path` (the home folder when none); "Scan your disk first.", "That folder
// isn't part of the scan." or "That folder isn't in the last scan. Scan again to look inside it."
Result<FolderBreakdown> folder_breakdown(KeptScan& kept, const std::optional<std::string>& path);

// {path, bytes, items, crumbs, entries, otherBytes, otherCount}.
nlohmann::ordered_json folder_breakdown_json(const FolderBreakdown& breakdown);

}  // namespace quorvel
