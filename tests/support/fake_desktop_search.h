// FakeDesktopSearch: a desktop index that knows only the files a test tells it about, and answers
// from them whatever the folder asked for. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/desktop_search.h"

namespace quorvel::testing {

class FakeDesktopSearch final : public DesktopSearch {
 public:
  void add(const std::filesystem::path& path, uint64_t size);
  std::vector<std::string> files_named(const std::filesystem::path& folder, std::string_view name,
                                       size_t limit) const override;
  std::vector<std::string> files_of_size(const std::filesystem::path& folder, uint64_t size,
                                         size_t limit) const override;

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::filesystem::path, uint64_t>> files_;
};

}  // namespace quorvel::testing
