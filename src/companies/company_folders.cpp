/*
 * Records companies with their folders and gathers files that earlier moves put elsewhere. Adding
 * a company chooses a folder, writes the row and then gathers. Gathering looks the company up by
 * match key, finds its files among the standing moves, plans them without applying, and lets a
 * last step apply the sure proposals. The steps pass their work on through the database, so the
 * row must be written before the lookup and the proposals before they are listed. An error ends
 * the chain at its step, and nothing here rolls back what earlier steps wrote.
 */
#include "companies/company_folders.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/file_texts.h"
#include "engine/apply/apply_proposals.h"
#include "engine/archive_folder.h"
#include "engine/ledger/action_kinds.h"
#include "engine/ledger/history.h"
#include "engine/plan/company_match.h"
#include "engine/run/organize_run.h"
#include "engine/run/run_queries.h"
#include "util/home_path.h"
#include "util/paths/sanitize_file_name.h"
#include "util/standard_folders.h"
#include "util/text/compact_name_key.h"
#include "util/text/name_words.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// Compared exactly with the names in the folder index, which are lower case ("clients" for
// Documents/Clients), so a new entry must be lower case too. The order here does not affect the
// choice.
constexpr std::array<std::string_view, 4> kFolderRootNames = {
    "clients",
    "companies",
    "client",
    "customers",
};
constexpr unsigned kDeepestRoot = 3;
// Counted in bytes of the match key, not of the typed name: "A.B.C" has the key "abc" and passes,
// "AB" does not.
constexpr size_t kShortestKey = 3;

uint8_t least_gather_confidence(const Settings& settings, GatherBy by) {
  // For the user the limit is 75 whatever the setting. For the background batch the stricter one
  // wins: a threshold of 60 gives 75, 90 gives 90, and 101 holds back a proposal of 80.
  return by == GatherBy::user ? kGatherConfidence : std::max(kGatherConfidence, settings.autoThreshold);
}

bool is_plain_file(const std::filesystem::path& path) {
  // With the error code a missing or unreadable path counts as no file; the overload without it
  // would throw and end the whole search.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// `company` holds the one company looked for.
bool names_company(const std::vector<CompanyContext>& company, const std::filesystem::path& path,
                   std::optional<std::string_view> text) {
  // The lossy conversion lets a file name that is not valid UTF-8 still take part in the match.
  // Without indexed text the name is the only evidence.
  const std::string words = name_to_words(utf8::lossy(path.filename().string()));
  return match_company_for_file(company, words, text, false).company != nullptr;
}

// Whether the file already lies in the company's folder; a company without a folder has none.
bool in_company_folder(const std::filesystem::path& path, const std::filesystem::path& company_folder) {
  return !company_folder.empty() && path_is_within(path, company_folder);
}

std::optional<CompanyContext> company_by_key(std::vector<CompanyContext>& companies, std::string_view name) {
  const std::string key = compact_name_key(name);
  const auto found = std::find_if(companies.begin(), companies.end(), [&](const CompanyContext& c) { return c.key == key; });
  if (found == companies.end()) return std::nullopt;
  // Moves the entry out of the caller's list, so that list must not be read for this company
  // afterwards.
  return std::move(*found);
}

}  // namespace

std::filesystem::path company_folders_root(const std::vector<FolderEntry>& folders, const std::filesystem::path& home) {
  const FolderEntry* best = nullptr;
  for (const FolderEntry& folder : folders) {
    if (folder.depth > kDeepestRoot || folder.in_project) continue;
    if (std::find(kFolderRootNames.begin(), kFolderRootNames.end(), folder.name) == kFolderRootNames.end()) continue;
    // With Customers at depth 3, then Clients and Companies at depth 2, Clients replaces Customers
    // and Companies replaces nothing, because only a smaller depth wins.
    if (!best || folder.depth < best->depth) best = &folder;
  }
  return best ? best->path : read_standard_folders(home)[StandardFolder::Documents];
}

Status upsert_company(const Database& db, std::string_view name, std::string_view folder, const Clock& clock) {
  // The conflict is on the stored name, not on the match key. Only the path is overwritten, so
  // aliases, kind and the discovered mark survive.
  auto done = db.execute(
      "INSERT INTO companies (name, path, created_at) VALUES (?1, ?2, ?3)\n"
      "ON CONFLICT(name) DO UPDATE SET path = excluded.path",
      name, folder, clock.now_unix());
  if (!done.ok()) return done.error();
  return {};
}

Result<std::set<std::string>> load_moved_destinations(const Database& db) {
  std::set<std::string> destinations;
  const Status read = db.for_each_row(
      fmt::format("SELECT dst FROM actions WHERE reverted_at IS NULL AND kind IN {}", stored_action_kinds(is_not_in_trash)),
      [&](const Statement& row) { destinations.insert(row.text(0)); });
  if (!read.ok()) return read.error();
  return destinations;
}

Result<std::vector<std::filesystem::path>> find_company_files(const Database& db, const CompanyContext& company,
                                                              const std::filesystem::path& home) {
  auto moved = load_moved_destinations(db);
  if (!moved.ok()) return moved.error();
  auto texts = load_file_texts(db);
  if (!texts.ok()) return texts.error();
  // The stored folder may start with "~", while the indexed paths it is compared with are full
  // paths.
  const std::filesystem::path company_folder = expand_home_path(company.path, home);
  const std::vector<CompanyContext> looked_for = {company};

  std::vector<std::filesystem::path> found;
  std::set<std::filesystem::path> taken;
  for (const auto& [path_text, text] : *texts) {
    const std::filesystem::path path(path_text);
    // The index path must equal the recorded destination byte for byte. This lookup comes first,
    // which spares a disk check for files that were never moved.
    if (!moved->contains(path_text) || !is_plain_file(path) || in_company_folder(path, company_folder)) continue;
    if (!names_company(looked_for, path, text ? std::optional<std::string_view>(*text) : std::nullopt)) continue;
    if (taken.insert(path).second) found.push_back(path);
  }
  return found;
}

Status carry_out_gathered(const Database& db, const Settings& settings, const std::filesystem::path& home,
                          const std::set<std::string>& files, const std::string& label, GatherBy by,
                          RunSummary& summary, const Clock& clock) {
  auto pending = list_pending_proposals(db, {ProposalKind::organize});
  if (!pending.ok()) return pending.error();
  auto put_back = put_back_files(db);
  if (!put_back.ok()) return put_back.error();
  const uint8_t least = least_gather_confidence(settings, by);
  std::vector<std::string> sure_ids;
  // Drops any count the summary already holds, since from here on it covers the gathered files
  // alone.
  summary.review = 0;
  for (const Proposal& proposal : *pending) {
    if (!files.contains(proposal.src)) continue;
    // Put-back files are known by path and size together, so a file of another size at the same
    // path is not held back by the old undo.
    if (proposal.confidence >= least && !put_back->contains({proposal.src, proposal.size})) {
      sure_ids.push_back(proposal.id);
    } else {
      ++summary.review;
    }
  }
  // Returning here means no session is opened when nothing is sure enough.
  if (sure_ids.empty()) return {};
  auto outcome =
      apply_proposals(db, settings, home, sure_ids, {SessionKind::review, label, Approval::unattended}, clock);
  if (!outcome.ok()) return outcome.error();
  summary.review += outcome->held;  // what the gate held back waits for review too
  summary.autoApplied = outcome->done;
  summary.sessionId = outcome->session_id;
  // Moves that failed are shown rather than dropped; their proposals stay for review.
  summary.moveFailures.insert(summary.moveFailures.end(), outcome->failed.begin(), outcome->failed.end());
  return {};
}

Result<RunSummary> gather_company_files(const Database& db, const Settings& settings, const std::filesystem::path& home,
                                        std::string_view name, GatherBy by, const Clock& clock) {
  const KnownFolderIndex index = load_known_folder_index(home, {archive_folder(settings, home)});
  auto known = load_company_context(db, index.work_folders);
  if (!known.ok()) return known.error();
  const std::optional<CompanyContext> company = company_by_key(*known, name);
  if (!company) return refusal("Unknown company");

  auto files = find_company_files(db, *company, home);
  if (!files.ok()) return files.error();
  // Ends before planning, so the organise pass is never started with an empty list of paths.
  if (files->empty()) return RunSummary{};
  const std::string label = fmt::format("Gathered into “{}”", company->name);

  OrganizeRunOptions options{clock};
  options.paths = *files;
  // The pass only plans. Which proposals are carried out is decided afterwards by
  // carry_out_gathered, with its own limit and session label.
  options.may_apply = false;
  auto summary = run_organize_pass(db, settings, home, options);
  if (!summary.ok()) return summary.error();

  std::set<std::string> found_paths;
  for (const std::filesystem::path& file : *files) found_paths.insert(file.string());
  if (Status done = carry_out_gathered(db, settings, home, found_paths, label, by, *summary, clock); !done.ok()) {
    return done.error();
  }
  return std::move(*summary);
}

Result<RunSummary> add_company_folder(const Database& db, const Settings& settings, const std::filesystem::path& home,
                                      std::string_view name, const std::optional<std::filesystem::path>& folder,
                                      const Clock& clock) {
  const std::string trimmed(trim_white_space(name));
  if (compact_name_key(trimmed).size() < kShortestKey) return refusal("That name is too short to match safely");
  const KnownFolderIndex index = load_known_folder_index(home, {archive_folder(settings, home)});
  const std::filesystem::path chosen =
      folder ? *folder : company_folders_root(index.folders, home) / sanitize_file_name(trimmed);
  // Has to precede gathering, which reads the company back from the database. If gathering then
  // fails, the company stays recorded.
  if (Status recorded = upsert_company(db, trimmed, utf8::lossy(chosen.string()), clock); !recorded.ok()) {
    return recorded.error();
  }
  return gather_company_files(db, settings, home, trimmed, GatherBy::user, clock);
}

}  // namespace quorvel
