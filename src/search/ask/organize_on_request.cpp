/*
 * Turns a request to organise files into proposals, moves and a worded reply, and runs the same
 * steps for a single rule. Paths are gathered from a folder, a company or the watched folders and
 * planned; the pending proposals are then read back from the database and narrowed to those paths.
 * The sure organise moves are applied and the rest are counted for Review. Planning has to come
 * before the tally, which sees only what is pending in the database by then. An error from a
 * database or planning step ends the work there and is passed up.
 */
#include "search/ask/organize_on_request.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "companies/company_folders.h"
#include "engine/apply/apply_proposals.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/ledger/history.h"
#include "engine/run/organize_run.h"
#include "engine/walk/folder_walk.h"
#include "understand/kinds/file_kind.h"
#include "util/home_path.h"
#include "util/paths/folder_entries.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A fixed bar, not the automatic threshold: the user asked for these files to be organised now.
constexpr uint8_t kSureConfidence = 75;

// Lists what lies in the watched folders and, with `with_moved`, also the files that earlier moves
// put elsewhere, so that a filtered request can reach files already filed. The result may name a
// path twice; plan_and_tally removes repeats.
Result<std::vector<fs::path>> watched_entries(const Database& db, const Settings& settings, const fs::path& home,
                                              bool with_moved) {
  std::vector<fs::path> folders;
  for (const std::string& watched : settings.watched) folders.push_back(expand_home_path(watched, home));
  std::vector<fs::path> paths = collect_folder_files(folders);
  if (!with_moved) return paths;
  auto moved = load_moved_destinations(db);
  if (!moved.ok()) return moved.error();
  for (const std::string& dest : *moved) {
    std::error_code error;
    // A recorded destination may have been deleted or renamed since, so only those that are still
    // regular files count. The overload taking an error code makes an unreachable path a plain
    // "no" instead of an exception.
    if (fs::is_regular_file(dest, error)) paths.emplace_back(dest);
  }
  return paths;
}

// Picks one source in a fixed order: a folder wins over a company, and the watched folders come
// last. A company name that matches no entry of `companies` also ends at the watched folders.
Result<std::vector<fs::path>> chosen_paths(const Database& db, const Settings& settings, const fs::path& home,
                                           const OrganizeRequest& request,
                                           const std::vector<CompanyContext>& companies) {
  if (request.folder) return list_folder_entries(*request.folder);
  if (request.company) {
    const auto company = std::ranges::find(companies, *request.company, &CompanyContext::name);
    if (company != companies.end()) return find_company_files(db, *company, home);
  }
  return watched_entries(db, settings, home, request.has_filters());
}

// Folds only A to Z by adding 32 ('A' 65 becomes 'a' 97). Other bytes, including those of accented
// UTF-8 letters, must match exactly.
bool same_ascii_case_insensitive(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
  });
}

// Categories and kinds widen each other: a proposal passes when either list names it, not only
// when both do. A request without filters keeps everything.
bool passes_filters(const Proposal& proposal, const OrganizeRequest& request) {
  if (!request.has_filters()) return true;
  const bool category = std::ranges::any_of(
      request.categories, [&](const std::string& wanted) { return same_ascii_case_insensitive(wanted, proposal.category); });
  return category || std::ranges::find(request.kinds, proposal.file_kind) != request.kinds.end();
}

struct Tally {
  uint64_t matched = 0;
  std::vector<std::string> sure_ids;  // highest confidence first
};

// Tallies the pending proposals of the chosen files that `wanted` keeps: every one matched, the
// sure organise moves among them to carry out.
Result<Tally> tally_proposals(const Database& db, const std::set<std::string>& chosen,
                              const std::function<bool(const Proposal&)>& wanted) {
  auto pending = list_pending_proposals(db, {ProposalKind::organize, ProposalKind::duplicate, ProposalKind::cleanup});
  if (!pending.ok()) return pending.error();
  Tally tally;
  for (const Proposal& proposal : *pending) {
    if (!chosen.contains(proposal.src) || !wanted(proposal)) continue;
    ++tally.matched;
    // Duplicate and cleanup proposals count as matched but are never carried out here, whatever
    // their confidence. The bar is inclusive: an organise move at 75 is sure, one at 74 is left
    // for Review.
    if (proposal.kind == ProposalKind::organize && proposal.confidence >= kSureConfidence) {
      tally.sure_ids.push_back(proposal.id);
    }
  }
  return tally;
}

// Plans the paths (sorted, each once) and tallies what `wanted` keeps of their proposals; none
// when there are no paths.
Result<std::optional<Tally>> plan_and_tally(const Database& db, const Settings& settings, const fs::path& home,
                                            std::vector<fs::path> paths, const OrganizeEnv& env,
                                            const std::function<bool(const Proposal&)>& wanted) {
  std::ranges::sort(paths);
  // unique drops only neighbouring repeats, so it relies on the sort just before it.
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  // An empty optional tells "there was nothing to plan" from a tally of zero, which means that
  // files were planned but no proposal was kept. organize_on_request words the two differently.
  if (paths.empty()) return std::optional<Tally>();
  if (Status planned = env.plan(db, settings, home, paths); !planned.ok()) return planned.error();
  std::set<std::string> chosen;
  // Proposals are matched to paths by their exact text, which keeps out pending proposals left by
  // other files.
  for (const fs::path& path : paths) chosen.insert(path.string());
  auto tally = tally_proposals(db, chosen, wanted);
  if (!tally.ok()) return tally.error();
  return std::optional<Tally>(std::move(*tally));
}

// Applies the sure ids as one batch. An error is returned only when the batch as a whole fails;
// files that could not be moved, and moves the gate held, come back inside MovedFiles so the
// caller can still report the ones that succeeded.
Result<MovedFiles> carry_out_sure(const Database& db, const Settings& settings, const fs::path& home,
                                  const Tally& tally, const OrganizeEnv& env) {
  // Without sure moves nothing is applied, and the zero counts read as "moved none".
  if (tally.sure_ids.empty()) return MovedFiles{};
  auto outcome =
      apply_proposals(db, settings, home, tally.sure_ids,
                      {SessionKind::review, "Organized on request", Approval::unattended}, env.clock);
  if (!outcome.ok()) return outcome.error();
  return MovedFiles{outcome->done, std::move(outcome->failed), outcome->held, std::move(outcome->held_reason)};
}

// The outcome in words; why the gate held sure moves follows the count of files needing a look.
AskReply word_reply(uint64_t moved, uint64_t need_look, const MovedFiles& done, bool filters) {
  const std::string_view files = filters ? "matching files" : "files";
  // Each part brings its own leading space, so the text can be appended straight to a sentence;
  // where it stands alone, the space is trimmed off.
  const std::string failure = (done.held_reason ? " " + *done.held_reason + "." : "") + couldnt_move_sentence(done.failed);
  if (moved == 0 && need_look == 0) {
    if (!failure.empty()) return {std::string(trim_white_space(failure)), std::nullopt, std::nullopt};
    return {fmt::format("All {} there are already in the right place.", files), std::nullopt, std::nullopt};
  }
  if (moved == 0) {
    return {fmt::format("{} {} need a quick look in Review before moving.", need_look, files) + failure, "review",
            std::nullopt};
  }
  if (need_look == 0) return {fmt::format("Organized {} {}.", moved, files) + failure, std::nullopt, std::nullopt};
  return {fmt::format("Organized {} {}; {} need a quick look in Review.", moved, files, need_look) + failure,
          "review", std::nullopt};
}

}  // namespace

OrganizeEnv organize_env(const Clock& clock, const Trash& trash) {
  // The lambda keeps a reference to `clock`, and OrganizeEnv holds references too, so both
  // arguments must outlive the returned environment and its copies.
  return {clock, trash, [&clock](const Database& db, const Settings& settings, const fs::path& home,
                                 const std::vector<fs::path>& paths) -> Status {
            OrganizeRunOptions options{clock};
            options.paths = paths;
            // With applying off, the pass leaves the decision to the code here, which picks the
            // moves by its own bar and filters.
            options.may_apply = false;
            auto summary = run_organize_pass(db, settings, home, options);
            if (!summary.ok()) return summary.error();
            return {};
          }};
}

std::string couldnt_move_sentence(const std::vector<NameReason>& failed) {
  if (failed.empty()) return "";
  return fmt::format(" Couldn't move {} file{}: {}", failed.size(), failed.size() == 1 ? "" : "s",
                     failed.front().reason);
}

Result<MovedFiles> file_by_rule(const Database& db, const Settings& settings, const fs::path& home,
                                const Rule& rule, const OrganizeEnv& env) {
  // Only what waits in the watched folders: a file the user filed, or one already anywhere under
  // the rule's folder, stays where it is.
  auto paths = watched_entries(db, settings, home, false);
  if (!paths.ok()) return paths.error();
  std::erase_if(*paths, [&](const fs::path& path) { return path_is_within(path, fs::path(rule.dest)); });
  // Both tests are needed: the rule id leaves out moves chosen by anything else, and the folder
  // test leaves out a proposal of this rule that leads outside its folder.
  auto tally = plan_and_tally(db, settings, home, std::move(*paths), env, [&](const Proposal& proposal) {
    return proposal.kind == ProposalKind::organize && proposal.rule_id == rule.id &&
           path_is_within(proposal.dest_dir, fs::path(rule.dest));
  });
  if (!tally.ok()) return tally.error();
  if (!*tally) return MovedFiles{};
  return carry_out_sure(db, settings, home, **tally, env);
}

Result<AskReply> organize_on_request(const Database& db, const Settings& settings, const fs::path& home,
                                     const OrganizeRequest& request, const std::vector<CompanyContext>& companies,
                                     const OrganizeEnv& env) {
  auto paths = chosen_paths(db, settings, home, request, companies);
  if (!paths.ok()) return paths.error();
  auto tally = plan_and_tally(db, settings, home, std::move(*paths), env,
                              [&](const Proposal& proposal) { return passes_filters(proposal, request); });
  if (!tally.ok()) return tally.error();
  if (!*tally) return AskReply{"Nothing to organize there.", std::nullopt, std::nullopt};
  auto done = carry_out_sure(db, settings, home, **tally, env);
  if (!done.ok()) return done.error();
  // Every sure move was also counted as matched, so the subtraction can't wrap below zero. With 10
  // matched, 6 sure, 4 done, 1 failed and 1 held, the reply says 4 organised and 10 - 6 + 1 = 5
  // needing a look; the failed one is told only by its reason.
  return word_reply(done->moved, (*tally)->matched - (*tally)->sure_ids.size() + done->held, *done,
                    request.has_filters());
}

}  // namespace quorvel
