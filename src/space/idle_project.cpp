/*
 * Takes the latest of several modification times: first those of the project, its package folder
 * and a few .git files, then those met while listing the project's folders from an explicit stack.
 * A time that cannot be read is passed over, so the markers still count when the listing yields
 * nothing. Passing the entry limit ends the search with the newest time found so far.
 */
#include "space/idle_project.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "space/scan_tables.h"
#include "util/paths/folder_entries.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr int kEntryLimit = 5'000;
constexpr int kDeepestListed = 2;

// The path's own modification time (links not followed); none when missing or before 1970.
std::optional<int64_t> modified_time(const fs::path& path, bool* is_folder = nullptr) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || info.st_mtim.tv_sec < 0) return std::nullopt;
  if (is_folder) *is_folder = S_ISDIR(info.st_mode);
  return info.st_mtim.tv_sec;
}

void take_newer(std::optional<int64_t>& newest, std::optional<int64_t> time) {
  if (time && (!newest || *time > *newest)) newest = time;
}

bool skipped_folder(const fs::path& path) {
  const auto names = idle_check_skipped_folders();
  return std::find(names.begin(), names.end(), path.filename().native()) != names.end();
}

}  // namespace

std::optional<int64_t> newest_project_change(const fs::path& project, const fs::path& packages) {
  std::optional<int64_t> newest;
  for (const fs::path& marker : {packages, project, project / ".git/index", project / ".git/HEAD",
                                 project / ".git/FETCH_HEAD", project / ".git/logs/HEAD"}) {
    take_newer(newest, modified_time(marker));
  }
  std::vector<std::pair<fs::path, int>> stack{{project, 0}};
  int seen = 0;
  while (!stack.empty()) {
    const auto [folder, depth] = std::move(stack.back());
    stack.pop_back();
    for (const fs::path& entry : list_folder_entries(folder)) {
      if (++seen > kEntryLimit) return newest;
      // Already timed as a marker. The paths are compared by spelling, so packages must be written
      // as the listing writes it.
      if (entry == packages) continue;
      bool is_folder = false;
      const auto time = modified_time(entry, &is_folder);
      if (!time) continue;
      take_newer(newest, time);
      // Folders at depths 0 to 3 get listed: project/a/b/c/d is still timed, but nothing inside d
      // is.
      if (depth <= kDeepestListed && is_folder && !skipped_folder(entry)) stack.emplace_back(entry, depth + 1);
    }
  }
  return newest;
}

}  // namespace quorvel
