#include "engine/folders/in_use.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <utility>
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

// Each file path the process has open, with the fdinfo file that tells how.
void add_open_files(const std::string& pid, std::map<std::string, std::vector<std::string>>& open) {
  const std::string fd_folder = "/proc/" + pid + "/fd";
  DIR* fds = ::opendir(fd_folder.c_str());
  if (!fds) return;
  while (const dirent* fd = ::readdir(fds)) {
    if (!is_number(fd->d_name)) continue;
    char target[4096];
    const std::string link = fd_folder + "/" + fd->d_name;
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0 || target[0] != '/') continue;  // sockets, pipes and the like
    open[std::string(target, static_cast<size_t>(length))].push_back("/proc/" + pid + "/fdinfo/" + fd->d_name);
  }
  ::closedir(fds);
}

// Where the process works from, what it sees as its root and the program it runs: a folder
// holding one of them is in use though no file in it is open.
void add_places(const std::string& pid, std::set<std::string>& places) {
  for (const char* link : {"cwd", "root", "exe"}) {
    char target[4096];
    const ssize_t length = ::readlink(("/proc/" + pid + "/" + link).c_str(), target, sizeof target - 1);
    if (length > 1 && target[0] == '/') places.emplace(target, static_cast<size_t>(length));
  }
}

// The files a process names as absolute paths in its arguments: an interpreter reads its script
// and closes it (python, perl), yet runs from it and may read it again.
void add_argument_files(const std::string& pid, std::set<std::string>& places) {
  std::ifstream in("/proc/" + pid + "/cmdline", std::ios::binary);
  std::string argument;
  bool program = true;
  while (std::getline(in, argument, '\0')) {
    if (std::exchange(program, false) || !argument.starts_with('/')) continue;
    std::error_code error;
    if (!std::filesystem::is_regular_file(argument, error)) continue;
    const auto real = std::filesystem::canonical(argument, error);
    if (!error) places.insert(real.string());
  }
}

// Neovim keeps its swap files in one folder, each named by the whole path of the file it edits
// with "/" written as "%" ("%home%ann%notes.txt.swp").
std::filesystem::path nvim_swap_folder() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') return std::filesystem::path(state) / "nvim/swap";
  const char* home = std::getenv("HOME");
  return home && *home ? std::filesystem::path(home) / ".local/state/nvim/swap" : std::filesystem::path();
}

std::string nvim_swap_stem(const std::filesystem::path& item) {
  std::string stem = item.lexically_normal().string();
  std::ranges::replace(stem, '/', '%');
  return stem;
}

// Lock and journal files a program keeps beside a file it has open (KeePass, GnuCash, SQLite).
bool is_program_lock(std::string_view name) {
  return name.ends_with(".lock") || name.ends_with(".LCK") || name.ends_with("-wal") || name.ends_with("-journal");
}

// Each file the process has mapped, from its maps ("address perms offset device inode path"):
// whether a mapping is shared and writable. Files deleted since do not count.
void add_mapped_files(const std::string& pid, std::map<std::string, bool>& mapped) {
  std::ifstream maps("/proc/" + pid + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const size_t path = line.find(" /");
    if (path == std::string::npos || line.ends_with(" (deleted)")) continue;
    const size_t perms = line.find(' ');
    const bool writes = perms != std::string::npos && line.compare(perms + 1, 4, "rw-s") == 0;
    bool& entry = mapped[line.substr(path + 1)];
    entry = entry || writes;
  }
}

// vim and nano name a swap file ".<name>.swp", and the next ones ".swo", ".swn" … ".swa" when one
// already stands there.
bool ends_with_vim_swap(std::string_view name) {
  return name.size() > 4 && name.substr(name.size() - 4, 3) == ".sw" && name.back() >= 'a' && name.back() <= 'p';
}

bool has_lock_for(const std::vector<std::string>& locks, const std::string& name) {
  return std::ranges::any_of(locks, [&](const std::string& lock) { return is_editor_lock_for(lock, name); });
}

bool is_any_editor_lock(std::string_view name) {
  return (name.starts_with(".~lock.") && name.ends_with("#")) || name.starts_with("~$") ||
         (name.starts_with(".") && (ends_with_vim_swap(name) || name.ends_with(".kate-swp"))) ||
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
  // LibreOffice, vim and nano, Kate, Emacs, KeePass and KeePassXC, GnuCash, SQLite's journals,
  // Office (which drops the name's first two characters from longer names).
  const bool vim_swap = lock.size() == name.size() + 5 && lock.starts_with('.') && lock.substr(1, name.size()) == name &&
                        ends_with_vim_swap(lock);
  return is(".~lock.", "#") || vim_swap || is(".", ".kate-swp") || is(".#", "") ||
         is("#", "#") || is("", ".lock") || is(".", ".lock") || is("", ".LCK") || is("", "-wal") ||
         is("", "-journal") || is("~$", "") ||
         (name.size() > 2 && lock == "~$" + std::string(name.substr(2)));
}

UseSnapshot UseSnapshot::now() {
  UseSnapshot snapshot;
  snapshot.walk();
  return snapshot;
}

void UseSnapshot::walk() {
  walked_ = true;
  DIR* proc = ::opendir("/proc");
  if (!proc) return;
  const std::string self = std::to_string(::getpid());
  const uid_t uid = ::getuid();
  while (const dirent* entry = ::readdir(proc)) {
    if (!is_number(entry->d_name) || self == entry->d_name) continue;
    struct stat owner {};
    if (::stat(("/proc/" + std::string(entry->d_name)).c_str(), &owner) != 0 || owner.st_uid != uid) continue;
    add_open_files(entry->d_name, open_);
    add_places(entry->d_name, places_);
    add_argument_files(entry->d_name, places_);
    pids_.emplace_back(entry->d_name);
  }
  ::closedir(proc);
}

std::optional<AskingReason> UseSnapshot::use_of(const std::filesystem::path& item) {
  if (!walked_) walk();
  std::error_code error;
  const std::string real = std::filesystem::canonical(item, error).string();
  if (error) return std::nullopt;
  Use use = Use::none;
  for (auto it = open_.lower_bound(real); it != open_.end() && it->first.starts_with(real) && use != Use::writing; ++it) {
    if (!names_item(it->first, real)) continue;
    for (const std::string& fdinfo : it->second) use = std::max(use, access_of(fdinfo));
  }
  for (auto it = places_.lower_bound(real); it != places_.end() && it->starts_with(real); ++it) {
    if (names_item(*it, real)) use = std::max(use, Use::reading);
  }
  const auto& mapped = this->mapped();
  for (auto it = mapped.lower_bound(real); it != mapped.end() && it->first.starts_with(real); ++it) {
    if (names_item(it->first, real)) use = std::max(use, it->second ? Use::writing : Use::reading);
  }
  if (use == Use::writing) return AskingReason::open_for_writing;
  if (use == Use::reading) return AskingReason::open_in_program;
  return editor_lock_of(item);
}

const std::map<std::string, bool>& UseSnapshot::mapped() {
  if (!mapped_) {
    mapped_.emplace();
    for (const std::string& pid : pids_) add_mapped_files(pid, *mapped_);
  }
  return *mapped_;
}

// A Neovim swap file for the item, or for a file inside it when it is a folder.
bool UseSnapshot::has_nvim_swap(const std::filesystem::path& item, bool folder) {
  if (!nvim_swaps_) {
    nvim_swaps_.emplace();
    for (const auto& entry : list_folder_entries(nvim_swap_folder())) {
      if (const std::string name = file_name_text(entry); ends_with_vim_swap(name)) nvim_swaps_->push_back(name);
    }
  }
  std::error_code error;
  const std::filesystem::path real = std::filesystem::weakly_canonical(item, error);
  return std::ranges::any_of(std::array{item, real}, [&](const std::filesystem::path& path) {
    const std::string stem = nvim_swap_stem(path);
    return std::ranges::any_of(*nvim_swaps_, [&](const std::string& swap) {
      return folder ? swap.starts_with(stem + "%") : swap.size() == stem.size() + 4 && swap.starts_with(stem);
    });
  });
}

std::optional<AskingReason> UseSnapshot::editor_lock_of(const std::filesystem::path& item) {
  std::error_code error;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(item, error))) {
    return has_lock_inside(item) || has_nvim_swap(item, true) ? std::optional(AskingReason::editor_lock) : std::nullopt;
  }
  if (has_nvim_swap(item, false)) return AskingReason::editor_lock;
  auto [locks, fresh] = locks_.try_emplace(item.parent_path());
  if (fresh) {
    for (const auto& entry : list_folder_entries(item.parent_path())) {
      if (const std::string name = file_name_text(entry); is_any_editor_lock(name) || is_program_lock(name)) {
        locks->second.push_back(name);
      }
    }
  }
  return has_lock_for(locks->second, file_name_text(item)) ? std::optional(AskingReason::editor_lock) : std::nullopt;
}

}  // namespace quorvel
