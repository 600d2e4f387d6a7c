// FakeCloudPlaceholders: the files a test marks as cloud-only placeholders; every other file is
// ordinary. Thread-safe.
#pragma once

#include <filesystem>
#include <mutex>
#include <set>

#include "platform/cloud_placeholders.h"

namespace quorvel::testing {

class FakeCloudPlaceholders final : public CloudPlaceholders {
 public:
  void add(const std::filesystem::path& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    placeholders_.insert(path);
  }
  bool is_placeholder(const std::filesystem::path& path) const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return placeholders_.contains(path);
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::filesystem::path> placeholders_;
};

}  // namespace quorvel::testing
