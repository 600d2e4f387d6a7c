/*
 * Connects the ledger's settling of leftover file intents to the code that records a finished move
 * or undo. The start-up function takes the database lock, settles, and then fills in full-text
 * rows.
 */
#include "engine/start_settle/interrupted_operations.h"

#include "app/app_state.h"
#include "app/log/app_log.h"
#include "engine/apply/applied_move_record.h"
#include "engine/index/file_index.h"
#include "engine/ledger/intent_settle.h"

namespace quorvel {

Status settle_interrupted_operations(const Database& db, const UndoSeams& seams) {
  // The ledger calls back through these two functions. They hold seams by reference, so they are
  // meant for this call alone.
  const SettleRecorders record{
      [&](const Database& on, const FileIntent& intent, const std::filesystem::path& now) {
        return record_interrupted_proposal_move(on, intent, now, seams.clock);
      },
      [&](const Database& on, const UndoOf& undo, const std::filesystem::path& now) {
        return record_interrupted_undo(on, undo.action_id, now, undo.one, seams);
      }};
  return settle_file_intents(db, SettleSeams{seams.trash, seams.clock, record});
}

void settle_interrupted_operations_at_start(AppHandle& app) {
  DbGuard db = app.state->lock_db();
  if (auto settled = settle_interrupted_operations(*db, UndoSeams{app.trash, app.clock, PlaceRoots{app.home}}); !settled) {
    write_app_log("interrupted operations: " + settled.error().message);
  }
  // This runs even when settling failed, and under the same lock, so moves recorded before the
  // failure are still covered.
  if (auto indexed = add_missing_full_text_rows(*db); !indexed) {
    write_app_log("interrupted operations: " + indexed.error().message);
  }
}

}  // namespace quorvel
