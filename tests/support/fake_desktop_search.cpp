/*
 * Keeps paths with their sizes in one list under a mutex, and answers both queries by scanning it
 * in the order the files were added.
 */
#include "support/fake_desktop_search.h"

namespace quorvel::testing {

void FakeDesktopSearch::add(const std::filesystem::path& path, uint64_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Duplicates aren't filtered: a path added twice is found twice.
  files_.emplace_back(path, size);
}

std::vector<std::string> FakeDesktopSearch::files_named(const std::filesystem::path&, std::string_view name,
                                                        size_t limit) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> found;
  for (const auto& [path, size] : files_) {
    // Compares the whole last component, case included: "/a/Report.txt" matches "Report.txt" but
    // not "report.txt". A limit of 0 finds nothing.
    if (found.size() < limit && path.filename().native() == name) found.push_back(path.native());
  }
  return found;
}

std::vector<std::string> FakeDesktopSearch::files_of_size(const std::filesystem::path&, uint64_t size,
                                                          size_t limit) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> found;
  for (const auto& [path, file_size] : files_) {
    if (found.size() < limit && file_size == size) found.push_back(path.native());
  }
  return found;
}

}  // namespace quorvel::testing
