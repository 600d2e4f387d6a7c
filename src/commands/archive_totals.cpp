#include "commands/archive_totals.h"

#include <sys/stat.h>

#include <vector>

#include "util/paths/folder_entries.h"

namespace quorvel {

ArchiveTotals archive_totals(const std::filesystem::path& folder) {
  ArchiveTotals totals;
  // Folders still to list; a stack of our own, so no depth of nesting can exhaust the thread's.
  std::vector<std::filesystem::path> pending{folder};
  while (!pending.empty()) {
    const std::filesystem::path current = std::move(pending.back());
    pending.pop_back();
    for (auto& entry : list_folder_entries(current)) {
      struct stat info {};
      if (::lstat(entry.c_str(), &info) != 0) continue;
      if (S_ISDIR(info.st_mode)) {
        pending.push_back(std::move(entry));
      } else {
        ++totals.files;
        totals.bytes += static_cast<uint64_t>(info.st_size);
      }
    }
  }
  return totals;
}

}  // namespace quorvel
