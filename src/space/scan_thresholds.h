// ScanThresholds: the sizes and ages the disk-space scan and its finding rules work with, handed
// to both so tests can use small values. Plain data.
#pragma once

#include <cstdint>

namespace quorvel {

struct ScanThresholds {
  uint64_t min_finding_bytes = 20 * 1024 * 1024;  // smallest cache, developer folder or package offered
  uint64_t large_file_bytes = 100 * 1024 * 1024;  // smallest file offered as a large file
  int64_t idle_seconds = 2'592'000;               // a project untouched this long is idle
  uint64_t node_bytes = 1024 * 1024;              // smallest child folder kept as a node of the tree
};

}  // namespace quorvel
