// CloudPlaceholders: tells cloud-only placeholders, files whose contents live with a cloud
// service and would be downloaded by reading them, from ordinary files. Abstract so that the
// rules that must never read a placeholder can be tested: Linux file systems carry no such flag,
// so SystemCloudPlaceholders answers false for every file; tests use FakeCloudPlaceholders
// (tests/support). All implementations are thread-safe.
#pragma once

#include <filesystem>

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

}  // namespace quorvel
