/*
 * Moves items into one folder under the first free name and keeps their original paths in
 * origins_, keyed by their new place. locate and forget work on those records alone and leave the
 * disk untouched; find_interrupted searches the folder and restores a missing record.
 */
#include "support/fake_trash.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>

#include "platform/trash_item.h"

namespace quorvel::testing {

namespace fs = std::filesystem;

void FakeTrash::add(const std::filesystem::path& place, const std::filesystem::path& original) {
  std::lock_guard<std::mutex> lock(mutex_);
  origins_[place] = original;
}

bool FakeTrash::has_record(const std::filesystem::path& place) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return origins_.contains(place);
}

std::optional<TrashedItem> FakeTrash::locate(const std::filesystem::path& place,
                                             const std::filesystem::path& original) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = origins_.find(place);
  // An unrecorded place still yields an item, but without a record; a record naming another
  // original yields nothing.
  if (found == origins_.end()) return TrashedItem{place, std::nullopt};
  if (found->second != original) return std::nullopt;
  return TrashedItem{place, place};
}

bool FakeTrash::forget(const TrashedItem& item) const {
  if (!item.record) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  origins_.erase(*item.record);
  return true;
}

Result<fs::path> FakeTrash::move_to_trash(const fs::path& item) const {
  if (folder_.empty()) return fail("Operation not permitted");
  std::error_code error;
  fs::create_directories(folder_, error);
  for (int n = 1;; ++n) {
    const fs::path place = folder_ / candidate_name(item.filename(), n);
    // RENAME_NOREPLACE makes the check and the move one step, so an existing item is not
    // overwritten. A taken name gives EEXIST and the next n is tried; other errors end the loop.
    if (::renameat2(AT_FDCWD, item.c_str(), AT_FDCWD, place.c_str(), RENAME_NOREPLACE) == 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      origins_[place] = item;
      return place;
    }
    if (errno != EEXIST) return fail(std::strerror(errno));
  }
}

std::optional<fs::path> FakeTrash::find_interrupted(const fs::path& original, int64_t device, int64_t inode) const {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder_, error)) {
    if (!is_item(entry.path(), device, inode)) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    origins_[entry.path()] = original;
    return entry.path();
  }
  return std::nullopt;
}

}  // namespace quorvel::testing
