// The last answer of the company discovery run, given again while nothing it reads has changed:
// the same rows (rows_stamp.h) and the same known folders (walked again after a move, and
// otherwise at most every two minutes, as the folder suggestions do). Home and People & companies
// ask on every visit, and the run reads every indexed text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/db/rows_stamp.h"
#include "app/db/sqlite.h"
#include "app/settings/settings.h"
#include "companies/company_candidates.h"
#include "engine/known_folders/known_folder_index.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

class CompanySuggestionsMemo {
 public:
  // The candidates with their `existing` folders, as `discover_company_candidates` answers them.
  // The caller holds the database lock; the memo's own mutex is taken after it.
  Result<std::vector<CompanyCandidate>> suggestions(const Database& db, const Settings& settings,
                                                    const std::filesystem::path& home,
                                                    const std::vector<std::string>& own_keys, const Clock& clock);

 private:
  struct Answer {
    std::optional<RowsStamp> rows;
    std::filesystem::path home;
    KnownFolderIndex index;
    std::vector<std::string> own_keys;
    std::vector<CompanyCandidate> candidates;
  };
  std::mutex mutex_;
  KnownFolderCache folders_;
  std::optional<Answer> last_;
};

}  // namespace quorvel
