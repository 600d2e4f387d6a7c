/*
 * Gathers the reasons to ask the user before a proposal is moved, from feedback, preferences,
 * confirmed destinations and indexed texts. The checks run in a fixed order and each can add one
 * reason without stopping the next. A database error ends the run and drops the reasons gathered
 * so far, so a caller never takes a partial list for a full one.
 */
#include "engine/learning/review_blockers.h"

#include <fmt/format.h>

#include <filesystem>

#include "app/db/query.h"

namespace quorvel {
namespace {

// Only feedback with an id above the checkpoint for this key and destination counts. With a
// checkpoint at 4, rows 5 and 6 count and row 4 does not; without one, the bound is 0.
Result<int64_t> count_recent_objections(const Database& db, const Proposal& p) {
  return query_count(db,
                     "SELECT COUNT(*) FROM feedback WHERE key=?1 AND dest=?2 AND kind IN "
                     "('reject','undo_one','correct_away') AND id > COALESCE((SELECT feedback_id FROM "
                     "learning_checkpoints WHERE key=?1 AND dest=?2),0)",
                     p.pref_key, p.dest_dir);
}

// A learned preference for the key whose destination the user has not confirmed.
Result<bool> needs_destination_approval(const Database& db, const Proposal& p) {
  // Looked up by key alone, so a preference learned for another folder also makes this destination
  // need confirming.
  auto learned = query_count(db, "SELECT EXISTS(SELECT 1 FROM preferences WHERE key=?1)", p.pref_key);
  if (!learned) return learned.error();
  if (*learned == 0) return false;
  auto confirmed = is_destination_confirmed(db, p.pref_key, p.dest_dir);
  if (!confirmed) return confirmed.error();
  return !*confirmed;
}

}  // namespace

Result<std::vector<AskedReason>> list_auto_move_blockers(const Database& db, const Proposal& proposal,
                                                         bool skip_reference_check) {
  std::vector<AskedReason> reasons;
  auto objections = count_recent_objections(db, proposal);
  if (!objections) return objections.error();
  // A single objection is let through; from two on, the count is put into the sentence.
  if (*objections >= 2) {
    reasons.push_back({AskingReason::objected_destination,
                       fmt::format(fmt::runtime(asking_sentence(AskingReason::objected_destination)), *objections)});
  }
  auto approval = needs_destination_approval(db, proposal);
  if (!approval) return approval.error();
  if (*approval) {
    reasons.push_back({AskingReason::destination_unconfirmed,
                       std::string(asking_sentence(AskingReason::destination_unconfirmed))});
  }
  if (!skip_reference_check) {
    auto mentions = find_files_mentioning_path(db, proposal.src);
    if (!mentions) return mentions.error();
    if (!mentions->empty()) {
      reasons.push_back({AskingReason::referenced_by_document,
                         std::string(asking_sentence(AskingReason::referenced_by_document))});
    }
  }
  return reasons;
}

Result<bool> is_destination_confirmed(const Database& db, std::string_view key, std::string_view dest) {
  auto exists = query_count(db, "SELECT EXISTS(SELECT 1 FROM confirmed_destinations WHERE key=?1 AND dest=?2)", key, dest);
  if (!exists) return exists.error();
  return *exists != 0;
}

Result<std::vector<std::string>> find_files_mentioning_path(const Database& db, std::string_view path) {
  // instr compares literally, so "%" and "_" in a path are ordinary characters, which LIKE would
  // treat as wildcards. The file's own row is excluded because its text may name its own path.
  auto rows = query_rows<std::string>(
      db, "SELECT path FROM files WHERE path != ?1 AND text IS NOT NULL AND instr(text,?1)>0 LIMIT 8",
      [](const Statement& row) -> Result<std::string> { return row.text(0); }, path);
  if (!rows) return rows;
  std::vector<std::string> existing;
  for (auto& mention : *rows) {
    std::error_code ignored;
    // With an error code, a failed check yields false instead of throwing, so the mention is
    // dropped and the search goes on.
    if (std::filesystem::is_regular_file(mention, ignored)) existing.push_back(std::move(mention));
  }
  return existing;
}

}  // namespace quorvel
