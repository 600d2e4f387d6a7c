#include "engine/ledger/interrupted_copy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/log/app_log.h"
#include "engine/fsops/temporary_copy.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

bool is_temporary_name(const std::string& name) {
  return name.starts_with(".quorvel-") && name.ends_with(".partial");
}

int64_t nanoseconds(const timespec& time) { return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

bool knows_the_item(const FileIntent& intent) { return intent.at != 0 && intent.modified != 0; }

// A regular file of the folder whose inode changed after the intent was written, on another file
// system than the item's: a move within one file system renames and never copies, so a file of the
// same size and time there is somebody else's (two files written within one clock tick share it).
bool is_new_file(const FileIntent& intent, const struct stat& info) {
  return S_ISREG(info.st_mode) && static_cast<int64_t>(info.st_ctim.tv_sec) >= intent.at &&
         static_cast<int64_t>(info.st_dev) != intent.device;
}

bool is_partial_copy(const FileIntent& intent, const std::string& name, const struct stat& info) {
  return is_temporary_name(name) && is_new_file(intent, info) && static_cast<int64_t>(info.st_size) <= intent.item_size;
}

bool is_finished_copy(const FileIntent& intent, const std::string& name, const struct stat& info) {
  return !is_temporary_name(name) && is_new_file(intent, info) && static_cast<int64_t>(info.st_size) == intent.item_size &&
         nanoseconds(info.st_mtim) == intent.modified;
}

// The entries of the folder (not below it) that pass `keep`.
template <typename Keep>
std::vector<fs::path> entries_where(const FileIntent& intent, Keep keep) {
  std::vector<fs::path> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(intent.folder, error)) {
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) != 0) continue;
    if (keep(entry.path().filename().string(), info)) found.push_back(entry.path());
  }
  return found;
}

}  // namespace

void remove_copies_made_for(const FileIntent& intent) {
  if (!knows_the_item(intent)) return;
  const auto ours = entries_where(intent, [&](const std::string& name, const struct stat& info) {
    return is_partial_copy(intent, name, info) ||
           (is_finished_copy(intent, name, info) && copy_matches_source(intent.item, fs::path(intent.folder) / name));
  });
  for (const fs::path& copy : ours) {
    write_app_log("interrupted copy: removed " + utf8::lossy(copy.native()) + "; the original stays at " +
                  utf8::lossy(intent.item));
    ::unlink(copy.c_str());
  }
}

std::optional<fs::path> find_finished_copy(const FileIntent& intent) {
  if (!knows_the_item(intent)) return std::nullopt;
  const auto copies = entries_where(
      intent, [&](const std::string& name, const struct stat& info) { return is_finished_copy(intent, name, info); });
  // Two candidates cannot both be the one copy: rather record nothing than the wrong file.
  if (copies.size() != 1) return std::nullopt;
  return copies.front();
}

}  // namespace quorvel
