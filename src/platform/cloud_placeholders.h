// CloudPlaceholders: tells cloud-only placeholders, files whose contents live with a cloud
// service and would be downloaded by reading them, from ordinary files. Abstract so that the
// rules that must never read a placeholder can be tested: Linux file systems carry no such flag,
// so SystemCloudPlaceholders answers false for every file; FakeCloudPlaceholders is for tests.
// All implementations are thread-safe.
#pragma once

#include <filesystem>
#include <mutex>
#include <set>

namespace quorvel {

class CloudPlaceholders {
 public:
  virtual ~CloudPlaceholders() = default;
  // True when the file at `path` is a placeholder whose contents are not on this machine.
  virtual bool is_placeholder(const std::filesystem::path& path) const = 0;

  // The process-wide real one.
  static const CloudPlaceholders& system();
};

class SystemCloudPlaceholders final : public CloudPlaceholders {
 public:
  bool is_placeholder(const std::filesystem::path&) const override { return false; }
};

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

}  // namespace quorvel
