/*
 * Keeps the last discovery answer and hands it out again while the row stamp, the home, the own
 * keys and both folder lists compare equal. A repeated call still fetches the stamps and the
 * folder index to compare them; what it saves is the discovery run itself.
 */
#include "companies/company_suggestions_memo.h"

#include "app/db/rows_stamp.h"
#include "companies/company_discovery.h"
#include "engine/archive_folder.h"
#include "engine/learning/learning_queries.h"

namespace quorvel {

Result<std::vector<CompanyCandidate>> CompanySuggestionsMemo::suggestions(const Database& db, const Settings& settings,
                                                                          const std::filesystem::path& home,
                                                                          const std::vector<std::string>& own_keys,
                                                                          const Clock& clock) {
  auto moves = moves_stamp(db);
  if (!moves) return moves.error();
  std::lock_guard<std::mutex> lock(mutex_);
  KnownFolderIndex index = folders_.load(home, {archive_folder(settings, home)}, *moves, clock);
  const std::optional<RowsStamp> rows = rows_stamp(db);
  // Two missing stamps would compare equal, so `rows` must be set before an old answer counts.
  if (last_ && rows && last_->rows == rows && last_->home == home && last_->own_keys == own_keys &&
      last_->index.folders == index.folders && last_->index.work_folders == index.work_folders) {
    return last_->candidates;
  }
  auto candidates = candidates_with_folders(db, index, own_keys);
  if (!candidates) return candidates.error();
  // A failed run has returned by now and leaves the earlier answer in place; `index` is moved only
  // after the run has read it.
  last_ = Answer{rows, home, std::move(index), own_keys, *candidates};
  return candidates;
}

}  // namespace quorvel
