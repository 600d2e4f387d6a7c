/*
 * Gathers the input of candidate discovery from the database and the known-folder index, runs it,
 * and matches the results to folders that are already there. rank_candidates_with is the core
 * shared by both routes: one hands back the index together with the candidates, the other fills in
 * their existing folders. The index has to come first, because its work folders are needed to load
 * the known companies.
 */
#include "companies/company_discovery.h"

#include "app/file_texts.h"
#include "companies/company_store.h"
#include "companies/company_suggestions_memo.h"
#include "companies/excluded_company_names.h"
#include "engine/archive_folder.h"
#include "engine/learning/company_context.h"
#include "entities/entity/own_name_keys.h"
#include "util/text/compact_name_key.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr unsigned kDeepestExistingFolder = 4;

}  // namespace

std::optional<std::string> existing_company_folder(const KnownFolderIndex& index, std::string_view name) {
  const std::string key = compact_name_key(name);
  const FolderEntry* best = nullptr;
  for (const FolderEntry& folder : index.folders) {
    // Names are compared by match key, so a folder that differs from the candidate in case or
    // spacing still matches.
    if (folder.depth > kDeepestExistingFolder || folder.in_project || compact_name_key(folder.name) != key) continue;
    // The strict comparison keeps the earlier folder on a tie; with <= the last one would win.
    if (!best || folder.depth < best->depth) best = &folder;
  }
  if (!best) return std::nullopt;
  return utf8::lossy(best->path.string());
}

Result<std::vector<CompanyCandidate>> rank_candidates_with(const Database& db, const KnownFolderIndex& index,
                                                           const std::vector<std::string>& own_keys) {
  // Each load is checked before the next begins, so the first failure ends the run and no ranking
  // is made from partial input.
  auto known = load_company_context(db, index.work_folders);
  if (!known.ok()) return known.error();
  auto texts = load_file_texts(db);
  if (!texts.ok()) return texts.error();
  auto dismissed = load_dismissed_company_keys(db);
  if (!dismissed.ok()) return dismissed.error();
  return extract_company_candidates(*texts, *known, *dismissed, build_excluded_company_names(), own_keys);
}

Result<CompanyDiscovery> rank_company_candidates(const Database& db, const Settings& settings,
                                                 const std::filesystem::path& home,
                                                 const std::vector<std::string>& own_keys) {
  CompanyDiscovery discovery{load_known_folder_index(home, {archive_folder(settings, home)}), {}};
  // The index already stored in the result is used for ranking, so the caller gets the very
  // folders the candidates were judged against.
  auto candidates = rank_candidates_with(db, discovery.index, own_keys);
  if (!candidates.ok()) return candidates.error();
  discovery.candidates = std::move(*candidates);
  return discovery;
}

Result<std::vector<CompanyCandidate>> candidates_with_folders(const Database& db, const KnownFolderIndex& index,
                                                              const std::vector<std::string>& own_keys) {
  auto candidates = rank_candidates_with(db, index, own_keys);
  if (!candidates.ok()) return candidates.error();
  // Filled after ranking and cutting, so folders are looked up for the few candidates that remain,
  // and having one doesn't change a candidate's rank.
  for (CompanyCandidate& candidate : *candidates) candidate.existing = existing_company_folder(index, candidate.name);
  return candidates;
}

Result<std::vector<CompanyCandidate>> discover_company_candidates(const Database& db, const Settings& settings,
                                                                  const std::filesystem::path& home,
                                                                  const std::vector<std::string>& own_keys) {
  return candidates_with_folders(db, load_known_folder_index(home, {archive_folder(settings, home)}), own_keys);
}

Result<std::vector<CompanyCandidate>> company_suggestions(AppState& state, const std::filesystem::path& home,
                                                          const UserAccount& account, CompanySuggestionsMemo& memo,
                                                          const Clock& clock) {
  const Settings settings = state.current_settings();
  const std::vector<std::string> own_keys = own_name_keys(account, home);
  // The guard lives until the function returns, so the lock covers the whole memo call. The
  // settings copy and the own-name keys are made before it is taken.
  DbGuard guard = state.lock_db();
  return memo.suggestions(guard.db(), settings, home, own_keys, clock);
}

}  // namespace quorvel
