/*
 * Reads and clears rows of the proposals table for an organise run, consulting the actions table
 * where the history of a move matters. Row callbacks fill local containers, which are handed back
 * only once the read has succeeded. The deletes pass over proposals that an action refers to.
 * Database errors go back to the caller, except in last_move_away, which logs them.
 */
#include "engine/run/run_queries.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "app/log/app_log.h"
#include "engine/ledger/history.h"
#include "engine/store/proposal_store.h"

namespace quorvel {
namespace {

Result<std::set<std::string>> text_set(const Database& db, std::string_view sql, auto... args) {
  std::set<std::string> out;
  auto done = db.for_each_row(sql, [&](const Statement& s) { out.insert(s.text(0)); }, args...);
  if (!done) return done.error();
  return out;
}

}  // namespace

Status prune_vanished_pending_proposals(const Database& db) {
  // The ids are gathered first and deleted after the read has ended, so the loop does not change
  // the table it is still reading. The first failed delete ends the loop.
  std::vector<std::string> vanished;
  // A proposal an action points at stays, so the move's history keeps its reasons.
  auto read = db.for_each_row(
      "SELECT id, src FROM proposals WHERE status = 'pending' AND id NOT IN "
      "(SELECT proposal_id FROM actions WHERE proposal_id IS NOT NULL)",
      [&](const Statement& s) {
    struct stat info {};
    // Following links: a proposal for a dangling link has nothing left to move.
    if (::stat(s.text(1).c_str(), &info) != 0) vanished.push_back(s.text(0));
  });
  if (!read) return read;
  for (const auto& id : vanished) {
    auto deleted = db.execute("DELETE FROM proposals WHERE id = ?1", id);
    if (!deleted) return deleted.error();
  }
  return {};
}

Result<std::set<std::string>> ignored_sources(const Database& db) {
  return text_set(db, "SELECT DISTINCT src FROM proposals WHERE status = 'ignored'");
}

// Approving a move of the source turns its undone proposals into "reapproved", which ends the hold.
Result<PutBackFiles> put_back_files(const Database& db) {
  PutBackFiles files;
  // Grouping by source and size gives one row per key, and MAX keeps the latest undo: the same
  // file put back at 100 and again at 200 is stored with 200.
  auto read = db.for_each_row(
      "SELECT p.src, p.size, MAX(a.reverted_at) FROM actions a JOIN proposals p ON p.id = a.proposal_id "
      "WHERE p.status = 'undone' AND a.reverted_at IS NOT NULL GROUP BY p.src, p.size",
      [&](const Statement& s) { files[{s.text(0), s.integer(1)}] = s.integer(2); });
  if (!read) return read.error();
  return files;
}

std::optional<int64_t> last_move_away(const Database& db, const std::string& path, int64_t size, int64_t arrived) {
  auto at = last_move_away_from(db, path, size, arrived);
  // A failed read is answered like "no earlier move", so the caller cannot tell the two apart
  // except through the log.
  if (!at) {
    write_app_log("organize: couldn't read earlier moves of " + path + ": " + at.error().message);
    return std::nullopt;
  }
  return *at;
}

Result<std::vector<ShownProposal>> take_replaced_proposals(const Database& db, const std::string& src) {
  // Shared by the read and the delete so that both apply the same rule. The IS NOT NULL matters: a
  // single NULL in the subquery would keep NOT IN from being true for any row.
  constexpr const char* kReplaced =
      "src = ?1 AND id NOT IN (SELECT proposal_id FROM actions WHERE proposal_id IS NOT NULL)";
  std::vector<ShownProposal> shown;
  // This has to come before the delete, which removes the rows it reads. Failed proposals are
  // deleted too but not returned.
  auto read = db.for_each_row(
      fmt::format("SELECT id, kind, dest_dir, new_name FROM proposals WHERE {} AND status = 'pending'", kReplaced),
      [&](const Statement& s) { shown.push_back({s.text(0), s.text(1), s.text(2), s.optional_text(3)}); }, src);
  if (!read) return read.error();
  auto deleted =
      db.execute(fmt::format("DELETE FROM proposals WHERE {} AND status IN ('pending', 'failed')", kReplaced), src);
  if (!deleted) return deleted.error();
  return shown;
}

Result<std::optional<Proposal>> corrected_pending_proposal(const Database& db, const std::string& src) {
  std::optional<Proposal> found;
  // The row callback returns nothing, so a row that cannot be turned into a proposal is noted here
  // and reported after the read.
  Status failure;
  auto read = db.for_each_row(
      fmt::format("SELECT {} FROM proposals WHERE src = ?1 AND status = 'pending' AND user_chose = 1 LIMIT 1",
                  kProposalColumns),
      [&](const Statement& row) {
        auto proposal = proposal_from_row(row);
        if (proposal) found = std::move(*proposal);
        else failure = proposal.error();
      },
      src);
  if (!read) return read.error();
  if (!failure) return failure.error();
  return found;
}

}  // namespace quorvel
