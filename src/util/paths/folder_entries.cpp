/*
 * Collects one folder level through the iterator calls that report errors instead of throwing.
 */
#include "util/paths/folder_entries.h"

#include <system_error>

namespace quorvel {

std::vector<std::filesystem::path> list_folder_entries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> entries;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  // A failed step ends the loop and keeps the entries already gathered.
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    entries.push_back(it->path());
  }
  return entries;
}

}  // namespace quorvel
