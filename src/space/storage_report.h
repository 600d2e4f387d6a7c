// StorageReport: the result of one disk-space scan, and KeptScan: the last finished scan (report,
// folder tree, home) that the folder breakdown, the overview and the move to the Trash read and
// trim. Whoever needs the database lock too takes it before the kept scan's lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "space/folder_node.h"
#include "space/storage_finding.h"

namespace quorvel {

struct StorageReport {
  std::string home;
  uint64_t home_bytes = 0;
  uint64_t files = 0;
  std::vector<StorageFinding> findings;
  std::vector<StorageFinding> big_files;
  std::vector<std::string> not_measured;
  int64_t finished_at = 0;
  double seconds = 0;
  bool cancelled = false;
};

// {home, homeBytes, files, findings, bigFiles, notMeasured, finishedAt, seconds, cancelled}.
nlohmann::ordered_json storage_report_json(const StorageReport& report);

struct StoredScan {
  StorageReport report;
  FolderNode tree;
  std::filesystem::path home;
};

// The answer of what needs a kept scan while there is none.
inline constexpr std::string_view kScanFirst = "Scan your disk first.";

// The kept scan behind its own lock; empty until a scan finishes without being cancelled.
class KeptScan {
 public:
  struct Guard {
    std::unique_lock<std::mutex> lock;
    std::optional<StoredScan>& scan;
  };
  Guard lock() { return Guard{std::unique_lock<std::mutex>(mutex_), scan_}; }

 private:
  std::mutex mutex_;
  std::optional<StoredScan> scan_;
};

}  // namespace quorvel
