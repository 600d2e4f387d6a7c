// DesktopSearch: the desktop's own index of files, asked for files by name or by size when a
// document the user moved must be found again. Abstract so that the moved-document search can be
// tested: Linux has no system-wide file index that every desktop keeps, so SystemDesktopSearch
// answers nothing and the search relies on its own bounded walk; tests use FakeDesktopSearch
// (tests/support). All implementations are thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class DesktopSearch {
 public:
  virtual ~DesktopSearch() = default;
  // Up to `limit` paths inside `folder` whose file name is exactly `name`.
  virtual std::vector<std::string> files_named(const std::filesystem::path& folder, std::string_view name,
                                               size_t limit) const = 0;
  // Up to `limit` paths inside `folder` whose size is `size` bytes.
  virtual std::vector<std::string> files_of_size(const std::filesystem::path& folder, uint64_t size,
                                                 size_t limit) const = 0;

  // The process-wide real one.
  static const DesktopSearch& system();
};

class SystemDesktopSearch final : public DesktopSearch {
 public:
  std::vector<std::string> files_named(const std::filesystem::path&, std::string_view, size_t) const override {
    return {};
  }
  std::vector<std::string> files_of_size(const std::filesystem::path&, uint64_t, size_t) const override { return {}; }
};

}  // namespace quorvel
