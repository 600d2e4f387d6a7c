/*
 * Keeps the journal of moves under way, one row per proposal. Each of the three operations first
 * makes sure the table exists, so none depends on another having run before it, and listing or
 * dropping works on a database that has never recorded a move.
 */
#include "engine/store/move_intents.h"

#include "app/db/row_reader.h"

namespace quorvel {
namespace {

constexpr const char* kCreateMoveIntents =
    "CREATE TABLE IF NOT EXISTS move_intents (\n"
    "  proposal_id TEXT PRIMARY KEY,\n"
    "  session_id TEXT NOT NULL,\n"
    "  session_kind TEXT NOT NULL,\n"
    "  src TEXT NOT NULL,\n"
    "  dest_dir TEXT NOT NULL,\n"
    "  device INTEGER NOT NULL,\n"
    "  inode INTEGER NOT NULL\n"
    ")";

Status ensure_move_intents_table(const Database& db) { return db.exec(kCreateMoveIntents); }

}  // namespace

// The proposal id is the primary key, so recording it again replaces the earlier row instead of
// failing. The replacement gets a new rowid and is listed last.
Status record_move_intent(const Database& db, const MoveIntent& i) {
  if (auto ready = ensure_move_intents_table(db); !ready) return ready;
  auto inserted = db.execute(
      "INSERT OR REPLACE INTO move_intents (proposal_id, session_id, session_kind, src, dest_dir, device, inode)\n"
      "         VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
      i.proposal_id, i.session_id, i.session_kind, i.src, i.dest_dir, i.device, i.inode);
  if (!inserted) return inserted.error();
  return {};
}

Status drop_move_intent(const Database& db, std::string_view proposal_id) {
  if (auto ready = ensure_move_intents_table(db); !ready) return ready;
  auto deleted = db.execute("DELETE FROM move_intents WHERE proposal_id = ?1", proposal_id);
  if (!deleted) return deleted.error();
  return {};
}

Result<std::vector<MoveIntent>> list_move_intents(const Database& db) {
  if (auto ready = ensure_move_intents_table(db); !ready) return ready.error();
  std::vector<MoveIntent> intents;
  // Ordering by rowid gives the order of writing, as the table has no time column.
  auto read = db.for_each_row(
      "SELECT proposal_id, session_id, session_kind, src, dest_dir, device, inode FROM move_intents ORDER BY rowid",
      [&](const Statement& row) {
        // The reader takes columns by position, so the reads below must keep the order of the
        // SELECT.
        RowReader r(row);
        MoveIntent i;
        i.proposal_id = r.text();
        i.session_id = r.text();
        i.session_kind = r.text();
        i.src = r.text();
        i.dest_dir = r.text();
        i.device = r.integer();
        i.inode = r.integer();
        intents.push_back(std::move(i));
      });
  if (!read) return read.error();
  return intents;
}

}  // namespace quorvel
