/*
 * Reads and changes deadline rows with one SQL statement per step, leaving the conditions to the
 * WHERE clauses, so a row that no longer qualifies is simply not changed. The columns work
 * together: `looks_paid_by` holds an open question, which is settled either by moving it to
 * `paid_by` or by recording it in `kept_open`.
 */
#include "lifeadmin/deadline_store.h"

#include <utility>

#include "app/db/database.h"
#include "app/db/query.h"

namespace quorvel {

Result<std::optional<std::string>> deadline_path(const Database& db, int64_t id) {
  auto paths = query_rows<std::string>(
      db, "SELECT path FROM deadlines WHERE id = ?1",
      [](const Statement& row) -> Result<std::string> { return row.text(0); }, id);
  if (!paths) return paths.error();
  if (paths->empty()) return std::optional<std::string>();
  return std::optional(std::move(paths->front()));
}

// Clearing `missing_since` also lets a later listing stamp the row afresh, as it only stamps rows
// where that is NULL.
Status stamp_deadline_document(const Database& db, std::string_view path, const std::optional<std::string>& fingerprint,
                               std::optional<int64_t> size) {
  return run_statement(db, "UPDATE deadlines SET fingerprint = ?2, size = ?3, missing_since = NULL WHERE path = ?1",
                       path, fingerprint, size);
}

// Marking a bill done while it looks paid by a document marks it paid by that document.
constexpr const char* kMarkDone =
    "UPDATE deadlines SET dismissed = 1, paid_by = COALESCE(looks_paid_by, paid_by), looks_paid_by = NULL WHERE id = ?1";

// SQLite evaluates every SET expression on the old row, so kMarkDone can copy `looks_paid_by` and
// clear it in one statement. Reopening writes `dismissed` alone.
Status set_deadline_dismissed(const Database& db, int64_t id, bool dismissed) {
  auto changed = execute_with_id_param(db,
                                       dismissed ? kMarkDone : "UPDATE deadlines SET dismissed = 0 WHERE id = ?1",
                                       id);
  if (!changed) return changed.error();
  return {};
}

// The insert must run first, since it reads the `looks_paid_by` that the update clears. The
// transaction keeps the question from vanishing without its answer being recorded.
Status keep_deadline_open(const Database& db, int64_t id) {
  return db.transaction([&]() -> Status {
    auto kept = db.execute(
        "INSERT OR IGNORE INTO kept_open (deadline_id, document) SELECT id, looks_paid_by FROM deadlines WHERE id = ?1 "
        "AND looks_paid_by IS NOT NULL",
        id);
    if (!kept) return kept.error();
    auto cleared = db.execute("UPDATE deadlines SET looks_paid_by = NULL WHERE id = ?1", id);
    if (!cleared) return cleared.error();
    return {};
  });
}

// The callback does not run when no row matches, so the marks stay empty.
Result<std::string> deadline_reminded_marks(const Database& db, int64_t id) {
  std::string marks;
  const Status read = db.for_each_row(
      "SELECT reminded FROM deadlines WHERE id = ?1", [&](const Statement& row) { marks = row.text(0); }, id);
  if (!read.ok()) return read.error();
  return marks;
}

// Marks are appended in place: "" becomes "7@2027-01-10,", and the next one follows the comma.
Status add_deadline_reminded_mark(const Database& db, int64_t id, std::string_view date, std::string_view mark) {
  return run_statement(db,
                       "UPDATE deadlines SET reminded = reminded || ?2 || ',' WHERE id = ?1 AND date = ?3 AND "
                       "dismissed = 0 AND paid_by IS NULL",
                       id, mark, date);
}

// A bill whose `paid_by` is its own path is left out, and so are rows where `paid_at` or `paid_by`
// is NULL, as neither comparison is then true.
Result<std::vector<PaidBill>> bills_paid_since(const Database& db, int64_t since) {
  return query_rows<PaidBill>(
      db, "SELECT id, what, amount, paid_by FROM deadlines WHERE paid_at > ?1 AND paid_by != path ORDER BY paid_at",
      [](const Statement& row) -> Result<PaidBill> {
        return PaidBill{row.integer(0), row.text(1), row.optional_text(2), row.text(3)};
      },
      since);
}

}  // namespace quorvel
