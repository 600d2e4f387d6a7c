// The one start-up settle of the ledger's intent journal (engine/ledger/intent_journal.h): a
// proposal's move, moves to the Trash, images' originals set aside and outputs written, and
// undos. It reads what a kill left: an item still where it was drops the intent (a half-written
// output under its temporary name is removed, so is a copy made for a move to another file system,
// and a Trash record written for a move that never happened is dropped); an item found where it
// was going, renamed or copied, gets its record (a proposal's move: its action, file records and
// status "done"; an undo: its stamp and the records that follow it), except a move that belongs
// to no session (the archive emptied into the Trash), which nothing records. Sessions left with no
// action go. Called with the database lock held (the start-up hook takes it itself).
#pragma once

#include "app/app_handle.h"
#include "app/db/sqlite.h"
#include "engine/undo/undo_history.h"
#include "platform/result.h"

namespace quorvel {

// Settles every intent left (see above); the first database error ends it.
Status settle_interrupted_operations(const Database& db, const UndoSeams& seams);

// The start-up hook: settles under the database lock with the user's trash, then writes the
// full-text rows a settled move left missing; a failure is logged.
void settle_interrupted_operations_at_start(AppHandle& app);

}  // namespace quorvel
