// StorageProgress: how far the running disk-space scan has got, read by the progress events while
// the walk's workers add to it. One per process beside the scan flags (app/storage_scan_flags.h);
// counters are atomics, the current folder has its own mutex. Safe from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

class StorageProgress {
 public:
  void reset();
  // Adds one folder's own files and bytes.
  void add(uint64_t files, uint64_t bytes);
  void set_current(std::string path);
  // {files, bytes, current}.
  nlohmann::ordered_json snapshot() const;

 private:
  std::atomic<uint64_t> files_{0};
  std::atomic<uint64_t> bytes_{0};
  mutable std::mutex current_mutex_;
  std::string current_;
};

// The process-wide progress of the disk-space scan.
StorageProgress& storage_progress();

}  // namespace quorvel
