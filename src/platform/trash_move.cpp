// Moving an item into the freedesktop.org trash: pick the trash on the item's volume, reserve a
// record under a free name, flush it, then move the item in without replacing anything.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os_error.h"
#include "platform/trash.h"
#include "platform/trash_item.h"
#include "platform/trash_record.h"
#include "platform/unique_fd.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// "Path=" keeps letters, digits and "/-_.~" and escapes every other byte (freedesktop.org).
std::string percent_encode(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : bytes) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// Makes the trash (and the folders above it) with its "files" and "info" folders, private to the
// user, where missing.
Status prepare_trash(const fs::path& trash) {
  std::error_code error;
  fs::create_directories(trash.parent_path(), error);
  if (error) return os_error(error, Place::target);
  for (const fs::path& folder : {trash, trash / "files", trash / "info"}) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return os_error(errno, Place::target);
  }
  return {};
}

// The outermost folder above `item` on the same device: where the volume is mounted.
fs::path volume_top(const fs::path& item, dev_t device) {
  fs::path top = item.parent_path();
  while (top.has_relative_path()) {
    const fs::path up = top.parent_path();
    struct stat info {};
    if (::stat(up.c_str(), &info) != 0 || info.st_dev != device) break;
    top = up;
  }
  return top;
}

// The trash for an item on `device`, with the text its records give as "Path=": the home trash
// (absolute paths) when it is on that device, else the volume's ".Trash-<uid>" (paths from the top).
struct TrashChoice {
  fs::path trash;
  std::string recorded_path;
};

// The trash an item on `device` goes to, as far as it exists now.
TrashChoice trash_for(const fs::path& home_trash, const fs::path& item, dev_t device) {
  struct stat info {};
  if (::stat(home_trash.c_str(), &info) == 0 && info.st_dev == device) return TrashChoice{home_trash, item.string()};
  const fs::path top = volume_top(item, device);
  return TrashChoice{top / (".Trash-" + std::to_string(::getuid())), item.lexically_relative(top).string()};
}

// A home trash that cannot be made is an error, not a reason to use another volume's trash.
Result<TrashChoice> choose_trash(const fs::path& home_trash, const fs::path& item, dev_t device) {
  if (auto made = prepare_trash(home_trash); !made) return made.error();
  const TrashChoice choice = trash_for(home_trash, item, device);
  if (auto made = prepare_trash(choice.trash); !made) return made.error();
  return choice;
}

// The record is of `source`: it says so, or it is still empty (a move killed while writing it)
// and carries the name move_to_trash gives items of that name.
bool names_original(const fs::path& trash, const fs::path& record, const fs::path& source) {
  if (const auto from = recorded_original(trash, record)) return *from == source;
  return record.filename().string().starts_with(source.stem().string());
}

std::string record_text(const std::string& recorded_path, const Clock* clock) {
  const int64_t now = clock ? clock->now_unix() : 0;
  return "[Trash Info]\nPath=" + percent_encode(recorded_path) +
         "\nDeletionDate=" + format_local_time(now, "%Y-%m-%dT%H:%M:%S") + "\n";
}

}  // namespace

bool is_item(const fs::path& path, int64_t device, int64_t inode) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && static_cast<int64_t>(info.st_dev) == device &&
         static_cast<int64_t>(info.st_ino) == inode;
}

std::string candidate_name(const fs::path& name, int n) {
  if (n == 1) return name.string();
  const std::string stem = name.stem().string();
  return stem + " (" + std::to_string(n) + ")" + name.extension().string();
}

Result<fs::path> FreedesktopTrash::move_to_trash(const fs::path& item) const {
  if (home_trash_.empty() || !clock_) return fail("No trash is set up for moving items.");
  const fs::path source = item.lexically_normal();
  struct stat info {};
  if (::lstat(source.c_str(), &info) != 0) return os_error(errno);
  auto choice = choose_trash(home_trash_, source, info.st_dev);
  if (!choice) return choice.error();
  const std::string text = record_text(choice->recorded_path, clock_);
  for (int n = 1;; ++n) {
    const std::string name = candidate_name(source.filename(), n);
    const fs::path record = choice->trash / "info" / (name + ".trashinfo");
    UniqueFd fd(::open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.ok()) {
      if (errno == EEXIST) continue;
      return os_error(errno, Place::target);
    }
    if (!write_all(fd.get(), text) || ::fsync(fd.get()) != 0) {
      const int error = errno;
      ::unlink(record.c_str());
      return os_error(error, Place::target);
    }
    fd.reset();
    const fs::path place = choice->trash / "files" / name;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, place.c_str(), RENAME_NOREPLACE) == 0) return place;
    const int error = errno;
    ::unlink(record.c_str());
    if (error != EEXIST) return os_error(error);
  }
}

std::optional<fs::path> FreedesktopTrash::find_interrupted(const fs::path& original, int64_t device,
                                                           int64_t inode) const {
  const fs::path source = original.lexically_normal();
  const fs::path trash = trash_for(home_trash_, source, static_cast<dev_t>(device)).trash;
  std::optional<fs::path> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(trash / "info", error)) {
    const fs::path& record = entry.path();
    if (record.extension() != ".trashinfo" || !names_original(trash, record, source)) continue;
    const fs::path place = trash / "files" / record.stem();
    struct stat info {};
    if (::lstat(place.c_str(), &info) != 0) {
      ::unlink(record.c_str());  // written just before a move that never happened
    } else if (is_item(place, device, inode)) {
      found = place;
    }
  }
  return found;
}

}  // namespace quorvel
