/*
 * Records which folders a move has to create, creates them, and takes them away again. The list
 * runs outermost first, and removal walks it backwards, so a child is gone before its parent is
 * tried.
 */
#include "engine/fsops/created_folders.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/os_error.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The error_code overload does not throw; a failed lookup or a dangling link counts as not
// existing.
bool exists_following_links(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

bool is_junk_name(const fs::path& name) {
  static constexpr std::array<std::string_view, 4> kJunk = {".DS_Store", "Thumbs.db", "desktop.ini", "._.DS_Store"};
  return std::find(kJunk.begin(), kJunk.end(), name.native()) != kJunk.end();
}

}  // namespace

std::vector<fs::path> missing_folders(const fs::path& dir) {
  std::vector<fs::path> missing;
  if (exists_following_links(dir)) return missing;
  // "a/b/" names the folder b: walk from its last real component.
  fs::path folder = dir.has_filename() ? dir : dir.parent_path();
  // With only /h present, /h/a/b collects b, then a, and the reversal below puts a first. A
  // relative path ends at an empty parent, the root at itself.
  while (!folder.empty() && !exists_following_links(folder)) {
    missing.push_back(folder);
    if (folder == folder.parent_path()) break;
    folder = folder.parent_path();
  }
  std::reverse(missing.begin(), missing.end());
  return missing;
}

Result<std::vector<fs::path>> create_missing_folders(const fs::path& dir) {
  if (exists_following_links(dir)) return std::vector<fs::path>{};
  // Must run before create_directories, after which nothing would be missing.
  std::vector<fs::path> missing = missing_folders(dir);
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) return wrap("Could not create " + utf8::lossy(dir.native()), os_error(error, Place::target));
  return missing;
}

bool remove_folder_if_empty(const fs::path& dir) {
  std::error_code error;
  std::vector<fs::path> junk;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const fs::path name = it->path().filename();
    std::error_code type_error;
    // symlink_status does not follow links, so a junk-named link to a folder counts as a file.
    // Junk is only collected here, so a refusal deletes nothing.
    if (!is_junk_name(name) || it->symlink_status(type_error).type() == fs::file_type::directory) return false;
    junk.push_back(it->path());
  }
  if (error) return false;
  for (const auto& file : junk) fs::remove(file, error);
  // rmdir, not remove: a link that points at a folder is not that folder.
  return ::rmdir(dir.c_str()) == 0;
}

void remove_created_folders(const std::vector<fs::path>& created) {
  for (auto it = created.rbegin(); it != created.rend(); ++it) {
    // A folder that stays keeps its parents non-empty, so going on would be pointless.
    if (!remove_folder_if_empty(*it)) return;
  }
}

}  // namespace quorvel
