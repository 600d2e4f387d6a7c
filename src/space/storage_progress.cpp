/*
 * Keeps two running totals and the current folder for one shared object, which the snapshot turns
 * into JSON.
 */
#include "space/storage_progress.h"

#include <nlohmann/json.hpp>

namespace quorvel {

void StorageProgress::reset() {
  files_ = 0;
  bytes_ = 0;
  set_current({});
}

void StorageProgress::add(uint64_t files, uint64_t bytes) {
  // Relaxed order is enough: no other data is published through these sums.
  files_.fetch_add(files, std::memory_order_relaxed);
  bytes_.fetch_add(bytes, std::memory_order_relaxed);
}

void StorageProgress::set_current(std::string path) {
  std::lock_guard<std::mutex> lock(current_mutex_);
  current_ = std::move(path);
}

nlohmann::ordered_json StorageProgress::snapshot() const {
  std::string current;
  {
    // Copied under the mutex so the JSON is built without holding it. The three values may come
    // from slightly different moments.
    std::lock_guard<std::mutex> lock(current_mutex_);
    current = current_;
  }
  return {{"files", files_.load(std::memory_order_relaxed)},
          {"bytes", bytes_.load(std::memory_order_relaxed)},
          {"current", std::move(current)}};
}

StorageProgress& storage_progress() {
  static StorageProgress progress;
  return progress;
}

}  // namespace quorvel
