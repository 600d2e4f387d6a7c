/*
 * Answers whether a folder holds a name from a set built at the first question about that folder.
 * One mutex covers the lookup, the directory read and the fallback to the disk, so threads asking
 * about the same folder list it once.
 */
#include "engine/inspect/folder_names.h"

#include <dirent.h>

#include <cerrno>
#include <memory>

namespace quorvel {
namespace {

std::optional<std::unordered_set<std::string>> read_names(const std::string& folder) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return std::nullopt;
  std::unordered_set<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on failure; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) break;
    names.emplace(entry->d_name);
  }
  if (errno != 0) return std::nullopt;  // a listing cut short answers nothing
  return names;
}

bool exists_on_disk(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

bool FolderNames::has(const std::filesystem::path& path) const {
  const std::string folder = path.parent_path().string();
  const std::lock_guard lock(mutex_);
  auto found = folders_.find(folder);
  // A failed read is stored as nullopt too, so the folder is not listed again and each question
  // about it goes to the disk.
  if (found == folders_.end()) found = folders_.emplace(folder, read_names(folder)).first;
  if (!found->second) return exists_on_disk(path);
  return found->second->contains(path.filename().string());
}

bool has_entry(const std::filesystem::path& path, const FolderNames* names) {
  return names ? names->has(path) : exists_on_disk(path);
}

}  // namespace quorvel
