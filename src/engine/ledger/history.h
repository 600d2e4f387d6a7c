// The read side of what the engine moved: history rows (an action with the reasons and confidence
// of its proposal), sessions with their counts, the newest undoable session, the counts of
// organised files and the pending proposals by kind. Undo reads actions through the same queries.
// The caller holds the database lock; database errors come back unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/db/sqlite.h"
#include "engine/ledger/ledger.h"
#include "platform/result.h"
#include "engine/store/proposal.h"

namespace quorvel {

// One action joined with its proposal. reasons and confidence are empty/none when the action has
// no proposal, its proposal row is gone, or the stored reasons are not a JSON array of texts.
struct HistoryAction {
  int64_t id = 0;
  std::string session_id;
  std::optional<std::string> proposal_id;
  // None for a kind this version does not know (a newer one recorded it): listed as "unknown",
  // never taken for another kind, and never undone.
  std::optional<ActionKind> kind = ActionKind::move;
  std::string src;
  std::string dst;
  std::string category;
  int64_t at = 0;
  std::optional<int64_t> reverted_at;
  std::vector<std::string> reasons;
  std::optional<int64_t> confidence;
  std::optional<std::string> note;

  bool operator==(const HistoryAction&) const = default;
};

// One session with its counts; fully undone when reverted_count equals action_count.
struct SessionSummary {
  std::string id;
  SessionKind kind = SessionKind::review;
  std::string label;
  int64_t started_at = 0;
  int64_t action_count = 0;
  int64_t reverted_count = 0;
  int64_t bytes = 0;

  bool operator==(const SessionSummary&) const = default;
};

// Pending proposals: of kind organize, of the other kinds, and the other kinds' total size.
struct PendingCounts {
  int64_t organize = 0;
  int64_t other = 0;
  int64_t other_bytes = 0;
  bool operator==(const PendingCounts&) const = default;
};

// Files organised (not undone, not moved to the Trash): since a moment, and in total.
struct OrganizedCounts {
  int64_t since = 0;
  int64_t total = 0;
};

// {id, sessionId, proposalId, kind, src, dst, category, at, revertedAt, reasons, confidence, note}.
nlohmann::ordered_json history_action_to_json(const HistoryAction& action);
// The actions as a JSON array in list order ([] when none).
nlohmann::ordered_json history_actions_to_json(const std::vector<HistoryAction>& actions);
// {id, kind, label, startedAt, actionCount, revertedCount, bytes}.
nlohmann::ordered_json session_summary_to_json(const SessionSummary& session);

// The newest actions first, undone ones included, moves to the Trash never.
Result<std::vector<HistoryAction>> recent_history_actions(const Database& db, int64_t limit);

// Every action of a session, oldest first, every kind included.
Result<std::vector<HistoryAction>> list_session_actions(const Database& db, std::string_view session_id);

// One action with the folders created for it (an unreadable list reads as none); none when no row.
Result<std::optional<std::pair<HistoryAction, std::vector<std::string>>>> get_action_with_created_dirs(
    const Database& db, int64_t action_id);

// The session of the newest action that is neither undone nor a move to the Trash.
Result<std::optional<std::string>> last_undoable_session_id(const Database& db);

// Sessions that hold at least one action, newest first (ties: the later insertion first).
Result<std::vector<SessionSummary>> query_session_summaries(const Database& db, int64_t limit);

Result<OrganizedCounts> count_organized_actions(const Database& db, int64_t since);

// One query over the pending proposals; all three are 0 when there are none.
Result<PendingCounts> pending_proposal_counts(const Database& db);

// Pending proposals of the given kinds (not empty), highest confidence first, then newest first.
Result<std::vector<Proposal>> list_pending_proposals(const Database& db, const std::vector<ProposalKind>& kinds);

// The pending organise proposals created at or before `created_by` (Unix seconds).
Result<int64_t> count_pending_organize_proposals(const Database& db, int64_t created_by);

// The bytes of the pending clean-up and duplicate proposals created at or before `created_by`.
Result<int64_t> pending_cleanup_bytes(const Database& db, int64_t created_by);

// An action not undone, as a summary counts it.
struct CountedAction {
  std::optional<ActionKind> kind;  // none for a word this version does not know
  std::string category;
  std::string dst;
  int64_t size = 0;
};

// The actions not undone made at or after `since`.
Result<std::vector<CountedAction>> standing_actions_since(const Database& db, int64_t since);

// A move to the Trash not undone: where it came from, its place in the Trash, its size.
struct TrashMove {
  std::string src;
  std::string dst;
  int64_t size = 0;
};

// The newest `limit` moves to the Trash not undone, newest first.
Result<std::vector<TrashMove>> standing_trash_moves(const Database& db, int64_t limit);

// When `path` (of `size` bytes) was last moved away by an action not undone made at or before
// `made_by`, moves to the Trash left out; none when never.
Result<std::optional<int64_t>> last_move_away_from(const Database& db, const std::string& path, int64_t size,
                                                   int64_t made_by);

// Where a move not undone put something, and its size.
struct StandingMove {
  std::string dst;
  int64_t size = 0;
};

// The moves not undone made at or before `made_by` whose destination begins with `prefix` (byte
// for byte); a row without a text destination or an integer size is left out.
Result<std::vector<StandingMove>> standing_moves_under(const Database& db, const std::string& prefix, int64_t made_by);

}  // namespace quorvel
