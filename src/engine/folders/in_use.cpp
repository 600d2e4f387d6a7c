#include "engine/folders/in_use.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "util/paths/any_in_tree.h"
#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"

namespace quorvel {
namespace {

// Entries looked at inside a folder for lock files; a bigger folder is judged on these.
constexpr size_t kMaxFolderEntries = 5000;

enum class Use { none, reading, writing };

bool is_number(const char* name) {
  if (*name == '\0') return false;
  for (; *name; ++name) {
    if (*name < '0' || *name > '9') return false;
  }
  return true;
}

// Whether the descriptor's target is the item or lies inside it.
bool names_item(const std::string& target, const std::string& item) {
  return target == item || (target.size() > item.size() && target.starts_with(item) && target[item.size()] == '/');
}

// The access mode of an open descriptor, from the octal "flags:" line of its fdinfo.
Use access_of(const std::string& fdinfo) {
  std::ifstream in(fdinfo);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("flags:")) continue;
    const long flags = std::strtol(line.c_str() + 6, nullptr, 8);
    return (flags & O_ACCMODE) == O_RDONLY ? Use::reading : Use::writing;
  }
  return Use::reading;
}

// The strongest use of the item by one process.
Use use_by_process(const std::string& pid, const std::string& item) {
  const std::string fd_folder = "/proc/" + pid + "/fd";
  DIR* fds = ::opendir(fd_folder.c_str());
  if (!fds) return Use::none;
  Use use = Use::none;
  while (const dirent* fd = ::readdir(fds)) {
    if (!is_number(fd->d_name)) continue;
    char target[4096];
    const std::string link = fd_folder + "/" + fd->d_name;
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0 || !names_item(std::string(target, static_cast<size_t>(length)), item)) continue;
    use = std::max(use, access_of("/proc/" + pid + "/fdinfo/" + fd->d_name));
    if (use == Use::writing) break;
  }
  ::closedir(fds);
  return use;
}

// The strongest use of the item by the user's other processes.
Use use_by_processes(const std::filesystem::path& item) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(item, error);
  if (error) return Use::none;
  DIR* proc = ::opendir("/proc");
  if (!proc) return Use::none;
  const std::string self = std::to_string(::getpid());
  const uid_t uid = ::getuid();
  Use use = Use::none;
  while (const dirent* entry = ::readdir(proc)) {
    if (!is_number(entry->d_name) || self == entry->d_name) continue;
    struct stat owner {};
    if (::stat(("/proc/" + std::string(entry->d_name)).c_str(), &owner) != 0 || owner.st_uid != uid) continue;
    use = std::max(use, use_by_process(entry->d_name, real.string()));
    if (use == Use::writing) break;
  }
  ::closedir(proc);
  return use;
}

bool has_lock_beside(const std::filesystem::path& file) {
  const std::string name = file_name_text(file);
  for (const auto& entry : list_folder_entries(file.parent_path())) {
    if (is_editor_lock_for(file_name_text(entry), name)) return true;
  }
  return false;
}

bool is_any_editor_lock(std::string_view name) {
  return (name.starts_with(".~lock.") && name.ends_with("#")) || name.starts_with("~$") ||
         (name.starts_with(".") && (name.ends_with(".swp") || name.ends_with(".swo") || name.ends_with(".kate-swp"))) ||
         name.starts_with(".#") || (name.starts_with("#") && name.ends_with("#") && name.size() > 2);
}

// A lock or swap file anywhere inside the folder (the first entries only).
bool has_lock_inside(const std::filesystem::path& folder) {
  return any_in_tree(
      folder, kMaxFolderEntries,
      [](const std::filesystem::directory_entry& entry) { return is_any_editor_lock(file_name_text(entry.path())); },
      [](const std::filesystem::directory_entry&) { return false; });
}

}  // namespace

bool is_editor_lock_for(std::string_view lock, std::string_view name) {
  if (name.empty() || lock == name) return false;
  auto is = [&](std::string_view prefix, std::string_view suffix) {
    return lock.size() == prefix.size() + name.size() + suffix.size() && lock.starts_with(prefix) &&
           lock.ends_with(suffix) && lock.substr(prefix.size(), name.size()) == name;
  };
  // LibreOffice, vim, Kate, Emacs, KeePass and KeePassXC, Office (which drops the name's first
  // two characters from longer names).
  return is(".~lock.", "#") || is(".", ".swp") || is(".", ".swo") || is(".", ".kate-swp") || is(".#", "") ||
         is("#", "#") || is("", ".lock") || is(".", ".lock") || is("~$", "") ||
         (name.size() > 2 && lock == "~$" + std::string(name.substr(2)));
}

std::optional<AskingReason> in_use_now(const std::filesystem::path& item) {
  switch (use_by_processes(item)) {
    case Use::writing:
      return AskingReason::open_for_writing;
    case Use::reading:
      return AskingReason::open_in_program;
    case Use::none:
      break;
  }
  std::error_code error;
  const bool folder = std::filesystem::is_directory(std::filesystem::symlink_status(item, error));
  if (folder ? has_lock_inside(item) : has_lock_beside(item)) return AskingReason::editor_lock;
  return std::nullopt;
}

}  // namespace quorvel
