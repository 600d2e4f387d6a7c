#include "companies/company_suggestions_memo.h"

#include "companies/company_discovery.h"
#include "engine/archive_folder.h"
#include "engine/learning/learning_queries.h"

namespace quorvel {

Result<std::vector<CompanyCandidate>> CompanySuggestionsMemo::suggestions(const Database& db, const Settings& settings,
                                                                          const std::filesystem::path& home,
                                                                          const std::vector<std::string>& own_keys,
                                                                          const Clock& clock) {
  auto stamp = moves_stamp(db);
  if (!stamp) return stamp.error();
  std::lock_guard<std::mutex> lock(mutex_);
  KnownFolderIndex index = folders_.load(home, {archive_folder(settings, home)}, *stamp, clock);
  // Only this connection writes the database, so an unchanged count means unchanged rows.
  const int64_t changes = sqlite3_total_changes64(db.handle());
  if (last_ && last_->changes == changes && last_->home == home && last_->own_keys == own_keys &&
      last_->index.folders == index.folders && last_->index.work_folders == index.work_folders) {
    return last_->candidates;
  }
  auto candidates = candidates_with_folders(db, index, own_keys);
  if (!candidates) return candidates.error();
  last_ = Answer{changes, home, std::move(index), own_keys, *candidates};
  return candidates;
}

}  // namespace quorvel
