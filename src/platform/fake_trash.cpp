/*
 * Keeps a trash in memory as a map from each item's place to its original path, under one mutex.
 */
#include "platform/trash.h"

namespace quorvel {

void FakeTrash::add(const std::filesystem::path& place, const std::filesystem::path& original) {
  std::lock_guard<std::mutex> lock(mutex_);
  origins_[place] = original;
}

bool FakeTrash::has_record(const std::filesystem::path& place) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return origins_.contains(place);
}

// An unknown place gives an item without a record, and a place recorded for another original gives
// none. On a match the place doubles as the record, which forget() uses as its key.
std::optional<TrashedItem> FakeTrash::locate(const std::filesystem::path& place,
                                             const std::filesystem::path& original) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = origins_.find(place);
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

}  // namespace quorvel
