// The company discovery run behind the interface's company suggestions: gathers every indexed
// text, the known companies, the dismissed and excluded names and the user's own name, ranks the
// candidates and marks those that already have a folder. The background batch uses the same
// input-gathering operations. The caller holds the database lock for the whole run (the command
// body below takes it itself, after a settings copy).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/db/sqlite.h"
#include "platform/result.h"
#include "app/settings/settings.h"
#include "engine/known_folders/known_folder_index.h"
#include "companies/company_candidates.h"
#include "platform/clock.h"
#include "platform/user_account.h"

namespace quorvel {

// The shallowest folder of the index (depth 4 or less, not inside a code project) whose name has
// the candidate's match key, first in index order on equal depth; none when no folder matches.
std::optional<std::string> existing_company_folder(const KnownFolderIndex& index, std::string_view name);

// The known-folder index a discovery walked (home, the archive folder left out) and the
// candidates it ranked, `existing` not yet filled.
struct CompanyDiscovery {
  KnownFolderIndex index;
  std::vector<CompanyCandidate> candidates;
};

// Walks the folders and ranks the candidates from every indexed text; the text of the first
// database error otherwise. The caller holds the database lock.
Result<CompanyDiscovery> rank_company_candidates(const Database& db, const Settings& settings,
                                                 const std::filesystem::path& home,
                                                 const std::vector<std::string>& own_keys);

// Ranks the candidates from every indexed text with the known folders already walked; the text of
// the first database error otherwise. The caller holds the database lock.
Result<std::vector<CompanyCandidate>> rank_candidates_with(const Database& db, const KnownFolderIndex& index,
                                                           const std::vector<std::string>& own_keys);

// The candidates with their `existing` folders of the index, or the text of the database error
// that stopped the run. The caller holds the database lock.
Result<std::vector<CompanyCandidate>> candidates_with_folders(const Database& db, const KnownFolderIndex& index,
                                                              const std::vector<std::string>& own_keys);

// The same after walking the known folders (home, the archive folder left out).
Result<std::vector<CompanyCandidate>> discover_company_candidates(const Database& db, const Settings& settings,
                                                                  const std::filesystem::path& home,
                                                                  const std::vector<std::string>& own_keys);

class CompanySuggestionsMemo;

// The command body: a settings copy, then the database lock for the whole run; the memo answers
// again what it answered while nothing the run reads has changed.
Result<std::vector<CompanyCandidate>> company_suggestions(AppState& state, const std::filesystem::path& home,
                                                          const UserAccount& account, CompanySuggestionsMemo& memo,
                                                          const Clock& clock);

}  // namespace quorvel
