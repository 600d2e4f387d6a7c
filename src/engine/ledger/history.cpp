/*
 * Reads actions, sessions and pending proposals from the database for display, counting and undo,
 * and turns some of them into JSON. The history queries share one column list and one row mapper,
 * so the order of the columns and the order of the reads must change together. Words for kinds are
 * placed into the SQL text from the program's own tables, while values from callers are bound as
 * parameters. An action stands as long as its reverted_at is null, and several queries look only
 * at standing ones.
 */
#include "engine/ledger/history.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/db/query.h"
#include "app/db/row_reader.h"
#include "engine/ledger/action_kinds.h"
#include "engine/store/proposal_store.h"
#include "engine/store/string_list_json.h"
#include "util/json_or_null.h"

namespace quorvel {
namespace {

// Twelve columns, at positions 0 to 11, in the order history_action_from_row reads them. A column
// added here also shifts created_dirs, which get_action_with_created_dirs reads at 12.
constexpr const char* kHistoryColumns =
    "a.id, a.session_id, a.proposal_id, a.kind, a.src, a.dst, a.category, a.at, a.reverted_at, p.reasons, "
    "p.confidence, a.note";
// The left join keeps actions without a matching proposal; their reasons and confidence then come
// back as null.
constexpr const char* kHistorySource = "actions a LEFT JOIN proposals p ON p.id = a.proposal_id";

// The kind stored in the next column; an unknown word is an error, never taken for a move.
template <typename Kind>
Kind read_kind(RowReader& read, std::optional<Kind> (*of_word)(std::string_view), std::optional<Error>& error) {
  // On an unknown word the returned value is a mere placeholder, so the caller must check error
  // before using it. Only the first failure is kept.
  const std::string word = read.text();
  const auto kind = of_word(word);
  if (!kind && !error) error = fail("Unknown kind of record: " + word);
  return kind.value_or(Kind{});
}

// Maps the history columns of the current row.
Result<HistoryAction> history_action_from_row(const Statement& row) {
  RowReader read(row);
  HistoryAction a;
  a.id = read.integer();
  a.session_id = read.text();
  a.proposal_id = read.optional_text();
  // An unknown word leaves the kind empty instead of failing the row, so one such entry does not
  // make the whole history unreadable. Sessions are stricter: there it is an error.
  a.kind = action_kind_of_word(read.text());
  a.src = read.text();
  a.dst = read.text();
  a.category = read.text();
  a.at = read.integer();
  a.reverted_at = read.optional_integer();
  a.reasons = parse_string_list(read.optional_text().value_or(""));
  a.confidence = read.optional_integer();
  a.note = read.optional_text();
  // Checked once after all the reads, so nothing read above may be used before this point.
  if (read.error()) return *read.error();
  return a;
}

// The tail goes into the SQL unchanged, so values from outside belong in args, which are bound to
// ?1 and onwards.
template <typename... Args>
Result<std::vector<HistoryAction>> query_history(const Database& db, const std::string& tail, const Args&... args) {
  return query_rows<HistoryAction>(db, fmt::format("SELECT {} FROM {} {}", kHistoryColumns, kHistorySource, tail),
                                   history_action_from_row, args...);
}

Result<SessionSummary> session_summary_from_row(const Statement& row) {
  RowReader read(row);
  SessionSummary s;
  std::optional<Error> unknown;
  s.id = read.text();
  s.kind = read_kind(read, session_kind_of_word, unknown);
  s.label = read.text();
  s.started_at = read.integer();
  s.action_count = read.integer();
  s.reverted_count = read.integer();
  s.bytes = read.integer();
  // A column that could not be read is reported first, since it may itself have caused the unknown
  // word.
  if (read.error()) return *read.error();
  if (unknown) return *unknown;
  return s;
}

}  // namespace

// The ordered JSON type keeps the keys in the order they are assigned here.
nlohmann::ordered_json history_action_to_json(const HistoryAction& a) {
  nlohmann::ordered_json json;
  json["id"] = a.id;
  json["sessionId"] = a.session_id;
  json["proposalId"] = json_or_null(a.proposal_id);
  json["kind"] = a.kind ? action_kind_word(*a.kind) : "unknown";
  json["src"] = a.src;
  json["dst"] = a.dst;
  json["category"] = a.category;
  json["at"] = a.at;
  json["revertedAt"] = json_or_null(a.reverted_at);
  json["reasons"] = a.reasons;
  json["confidence"] = json_or_null(a.confidence);
  json["note"] = json_or_null(a.note);
  return json;
}

nlohmann::ordered_json history_actions_to_json(const std::vector<HistoryAction>& actions) {
  auto list = nlohmann::ordered_json::array();
  for (const auto& action : actions) list.push_back(history_action_to_json(action));
  return list;
}

nlohmann::ordered_json session_summary_to_json(const SessionSummary& s) {
  nlohmann::ordered_json json;
  json["id"] = s.id;
  json["kind"] = session_kind_word(s.kind);
  json["label"] = s.label;
  json["startedAt"] = s.started_at;
  json["actionCount"] = s.action_count;
  json["revertedCount"] = s.reverted_count;
  json["bytes"] = s.bytes;
  return json;
}

Result<std::vector<HistoryAction>> recent_history_actions(const Database& db, int64_t limit) {
  // Newest first by id. Reverted actions stay in the list, with reverted_at telling them apart,
  // but moves to the Trash are left out before the limit applies.
  return query_history(db, fmt::format("WHERE a.kind IN {} ORDER BY a.id DESC LIMIT ?1", stored_action_kinds(is_not_in_trash)),
                       limit);
}

Result<std::vector<HistoryAction>> list_session_actions(const Database& db, std::string_view session_id) {
  // Oldest first and without a filter on kind, so unlike the recent list this one includes moves
  // to the Trash.
  return query_history(db, "WHERE a.session_id = ?1 ORDER BY a.id", session_id);
}

Result<std::optional<std::pair<HistoryAction, std::vector<std::string>>>> get_action_with_created_dirs(
    const Database& db, int64_t action_id) {
  using Found = std::pair<HistoryAction, std::vector<std::string>>;
  auto found = query_rows<Found>(
      db, fmt::format("SELECT {}, a.created_dirs FROM {} WHERE a.id = ?1", kHistoryColumns, kHistorySource),
      [](const Statement& row) -> Result<Found> {
        auto action = history_action_from_row(row);
        if (!action) return action.error();
        // The history columns take positions 0 to 11, so the extra column is at 12.
        return Found{std::move(*action), parse_string_list(row.text(12))};
      },
      action_id);
  if (!found) return found.error();
  // An id that matches nothing is a success with an empty result, which callers can tell apart
  // from a database error.
  if (found->empty()) return std::optional<Found>();
  return std::optional<Found>(std::move(found->front()));
}

Result<std::optional<std::string>> last_undoable_session_id(const Database& db) {
  // Picks the session of the newest standing action outside the Trash. A session with two of three
  // actions undone is still found; once the third is undone, the next call gives the session of
  // the newest one left.
  auto ids = query_rows<std::string>(
      db,
      fmt::format("SELECT session_id FROM actions WHERE reverted_at IS NULL AND kind IN {} ORDER BY id DESC LIMIT 1",
                  stored_action_kinds(is_not_in_trash)),
      [](const Statement& row) -> Result<std::string> {
        RowReader read(row);
        std::string id = read.text();
        if (read.error()) return *read.error();
        return id;
      });
  if (!ids) return ids.error();
  if (ids->empty()) return std::optional<std::string>();
  return std::optional<std::string>(std::move(ids->front()));
}

Result<std::vector<SessionSummary>> query_session_summaries(const Database& db, int64_t limit) {
  // The inner join leaves out sessions without actions. Comparisons yield 0 or 1 in SQLite, so
  // summing the null test counts the reverted actions, while the bytes include reverted ones too.
  // Sessions started at the same time are ordered by rowid, newest first.
  return query_rows<SessionSummary>(
      db,
      "SELECT s.id, s.kind, s.label, s.started_at, COUNT(a.id), COALESCE(SUM(a.reverted_at IS NOT NULL), 0), "
      "COALESCE(SUM(a.size), 0) FROM sessions s JOIN actions a ON a.session_id = s.id GROUP BY s.id ORDER BY "
      "s.started_at DESC, s.rowid DESC LIMIT ?1",
      session_summary_from_row, limit);
}

Result<OrganizedCounts> count_organized_actions(const Database& db, int64_t since) {
  // SUM over no rows is null, hence the COALESCE. With standing actions at 5, 10 and 20 and since
  // at 10, the result is 2 and 3: those from that time on, then all of them.
  auto counts = query_rows<OrganizedCounts>(
      db,
      fmt::format("SELECT COALESCE(SUM(at >= ?1), 0), COUNT(*) FROM actions WHERE reverted_at IS NULL AND kind IN {}",
                  stored_action_kinds(is_not_in_trash)),
      [](const Statement& row) -> Result<OrganizedCounts> { return OrganizedCounts{row.integer(0), row.integer(1)}; },
      since);
  if (!counts) return counts.error();
  return counts->empty() ? OrganizedCounts{} : counts->front();
}

Result<PendingCounts> pending_proposal_counts(const Database& db) {
  // One pass gives three numbers: organize proposals, all others, and the bytes of those others.
  // An organize proposal of 100 bytes and a cleanup of 40 give 1, 1 and 40.
  auto counts = query_rows<PendingCounts>(
      db,
      "SELECT COALESCE(SUM(kind = 'organize'), 0), COALESCE(SUM(kind != 'organize'), 0), "
      "COALESCE(SUM(CASE WHEN kind != 'organize' THEN size ELSE 0 END), 0) FROM proposals WHERE status = 'pending'",
      [](const Statement& row) -> Result<PendingCounts> {
        return PendingCounts{row.integer(0), row.integer(1), row.integer(2)};
      });
  if (!counts) return counts.error();
  return counts->empty() ? PendingCounts{} : counts->front();
}

Result<std::vector<Proposal>> list_pending_proposals(const Database& db, const std::vector<ProposalKind>& kinds) {
  // The quoted words come from the enumeration, not from outside text. No kinds at all gives an
  // empty list, which SQLite accepts and which matches no row.
  std::vector<std::string> quoted;
  for (ProposalKind kind : kinds) quoted.push_back(fmt::format("'{}'", proposal_kind_word(kind)));
  return query_rows<Proposal>(
      db,
      fmt::format("SELECT {} FROM proposals WHERE status = ?1 AND kind IN ({}) ORDER BY confidence DESC, created_at DESC",
                  kProposalColumns, fmt::join(quoted, ",")),
      proposal_from_row, "pending");
}

Result<int64_t> count_pending_organize_proposals(const Database& db, int64_t created_by) {
  // created_by is a time, not a person: proposals created later are left out, and one created at
  // exactly that time counts.
  return query_count(db,
                     "SELECT COUNT(*) FROM proposals WHERE status = 'pending' AND kind = 'organize' AND created_at <= ?1",
                     created_by);
}

Result<int64_t> pending_cleanup_bytes(const Database& db, int64_t created_by) {
  // Names its two kinds explicitly, whereas pending_proposal_counts adds up the bytes of every
  // kind other than organize.
  return query_count(db,
                     "SELECT COALESCE(SUM(size), 0) FROM proposals WHERE status = 'pending' AND kind "
                     "IN ('cleanup', 'duplicate') AND created_at <= ?1",
                     created_by);
}

Result<std::vector<CountedAction>> standing_actions_since(const Database& db, int64_t since) {
  // No filter on kind, so moves to the Trash are included, and a row with an unknown word arrives
  // with an empty kind; callers have to sort them out.
  return query_rows<CountedAction>(
      db, "SELECT kind, category, dst, size FROM actions WHERE at >= ?1 AND reverted_at IS NULL",
      [](const Statement& row) -> Result<CountedAction> {
        RowReader read(row);
        CountedAction a;
        a.kind = action_kind_of_word(read.text());
        a.category = read.text();
        a.dst = read.text();
        a.size = read.integer();
        if (read.error()) return *read.error();
        return a;
      },
      since);
}

Result<std::vector<TrashMove>> standing_trash_moves(const Database& db, int64_t limit) {
  std::vector<TrashMove> moves;
  // Newest first, so the limit cuts off the oldest moves. The limit is bound as ?1, while the
  // kinds are already part of the text.
  const Status read = db.for_each_row(
      fmt::format("SELECT src, dst, size FROM actions WHERE kind IN {} AND reverted_at IS NULL ORDER BY id DESC LIMIT ?1",
                  stored_action_kinds(is_in_trash)),
      [&](const Statement& row) { moves.push_back({row.text(0), row.text(1), row.integer(2)}); }, limit);
  if (!read.ok()) return read.error();
  return moves;
}

Result<std::optional<int64_t>> last_move_away_from(const Database& db, const std::string& path, int64_t size,
                                                   int64_t made_by) {
  std::optional<int64_t> at;
  // MAX returns one row even when nothing matches, and its null leaves the result empty. Comparing
  // the size as well keeps a different file that once had the same path from counting, unless the
  // sizes are equal.
  const Status read = db.for_each_row(
      fmt::format("SELECT MAX(at) FROM actions WHERE src = ?1 AND size = ?2 AND reverted_at IS NULL AND at <= ?3 AND "
                  "kind IN {}",
                  stored_action_kinds(is_not_in_trash)),
      [&](const Statement& s) { at = s.optional_integer(0); }, path, size, made_by);
  if (!read.ok()) return read.error();
  return at;
}

Result<std::vector<StandingMove>> standing_moves_under(const Database& db, const std::string& prefix, int64_t made_by) {
  std::vector<StandingMove> moves;
  // Comparing the first characters keeps "%" and "_" in a path literal. The prefix "/h/Docs" also
  // matches "/h/Docs2/a", so a caller that means one folder passes "/h/Docs/". The time is bound
  // before the prefix, the reverse of the parameter order.
  const Status read = db.for_each_row(
      "SELECT dst, size FROM actions WHERE reverted_at IS NULL AND at <= ?1 AND substr(dst, 1, length(?2)) = ?2",
      [&](const Statement& row) {
        // SQLite can store other types than the declared one, so a row with a null or mistyped
        // value is skipped and the rest are still returned.
        if (row.column_type(0) != SQLITE_TEXT || row.column_type(1) != SQLITE_INTEGER) return;
        moves.push_back({row.text(0), row.integer(1)});
      },
      made_by, prefix);
  if (!read.ok()) return read.error();
  return moves;
}

}  // namespace quorvel
