/*
 * Finds a folder entry by its device and inode numbers, whatever its name is now.
 */
#include "engine/fsops/entry_identity.h"

#include <dirent.h>
#include <sys/stat.h>

namespace quorvel {

namespace fs = std::filesystem;

// lstat examines a link itself, not its target.
bool is_entry(const fs::path& path, int64_t device, int64_t inode) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && static_cast<int64_t>(info.st_dev) == device &&
         static_cast<int64_t>(info.st_ino) == inode;
}

std::optional<fs::path> find_entry_in(const fs::path& folder, int64_t device, int64_t inode) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<fs::path> found;
  while (const dirent* entry = ::readdir(dir)) {
    // A cheap filter that saves an lstat per entry; inode numbers repeat across devices, so
    // is_entry confirms both.
    if (static_cast<int64_t>(entry->d_ino) != inode) continue;
    const fs::path candidate = folder / entry->d_name;
    if (is_entry(candidate, device, inode)) {
      found = candidate;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace quorvel
