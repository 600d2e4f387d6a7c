/*
 * Walks a folder tree with an explicit stack instead of recursion and adds what it finds to one
 * FolderFacts value. The project marker is looked for in the top folder only, before the walk
 * starts. Entries that are hidden or cannot be read with lstat add nothing to the facts, yet still
 * use up the entry limit.
 */
#include "engine/inspect/folder_facts_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "engine/folders/project_markers.h"
#include "understand/kinds/file_name_parts.h"
#include "understand/kinds/package_extension.h"
#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"

namespace quorvel {
namespace {

constexpr size_t kMaxEntries = 20000;
constexpr std::array<std::string_view, 6> kDownloadExtensions = {"crdownload", "part",       "partial",
                                                                 "download",   "opdownload", "icloud"};

void count_file(FolderFacts& facts, const std::string& name, const struct stat& info) {
  facts.file_count += 1;
  // st_size is signed; a negative value cast straight to uint64_t would become an enormous total.
  facts.total_bytes += static_cast<uint64_t>(std::max<off_t>(0, info.st_size));
  const std::string extension = split_file_name(name).extension;
  facts.per_extension[extension] += 1;
  facts.per_kind[file_kind_from_extension(extension)] += 1;
  if (std::find(kDownloadExtensions.begin(), kDownloadExtensions.end(), extension) != kDownloadExtensions.end()) {
    facts.downloading = true;
  }
  // Links and other special entries are counted above, but their own times do not make the folder
  // look recently changed.
  if (S_ISREG(info.st_mode)) {
    const int64_t modified = info.st_mtim.tv_sec;
    if (!facts.newest_modified || modified > *facts.newest_modified) facts.newest_modified = modified;
  }
}

}  // namespace

FolderFacts gather_folder_facts(const std::filesystem::path& folder) {
  FolderFacts facts;
  if (const auto marker = first_project_marker(folder)) facts.marker = std::string(*marker);
  std::vector<std::filesystem::path> stack{folder};
  size_t looked_at = 0;
  while (!stack.empty() && looked_at < kMaxEntries) {
    const auto current = stack.back();
    stack.pop_back();
    for (const auto& entry : list_folder_entries(current)) {
      // Entry 20,001 stops this loop with looked_at above the limit, so the outer loop ends too,
      // even with folders left on the stack.
      if (++looked_at > kMaxEntries) break;
      const std::string name = file_name_text(entry);
      if (name.starts_with('.')) continue;
      struct stat info {};
      // lstat does not follow links, so a link to a folder is counted as a file and cannot lead
      // the walk outside or round in a circle.
      if (::lstat(entry.c_str(), &info) != 0) continue;
      if (S_ISDIR(info.st_mode)) {
        // A package is neither entered nor counted, so its bytes are missing from total_bytes.
        if (!is_package_extension(name)) stack.push_back(entry);
        continue;
      }
      count_file(facts, name, info);
    }
  }
  return facts;
}

}  // namespace quorvel
