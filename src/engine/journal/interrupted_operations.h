// Crash safety of the file operations journalled in `file_intents` (engine/store/file_intents.h):
// moves to the Trash, images' originals set aside and outputs written, and undos. At start-up
// settle_interrupted_operations reads what a kill left: an item still where it was drops the
// intent (a half-written output under its temporary name is removed, and a trash record written
// for a move that never happened is dropped); an item found where it was going gets its record
// (an undo: its stamp and the records that follow it), except a move that belongs to no session
// (the archive emptied into the Trash), which nothing records. Sessions left with no action go.
// Called with the database lock held (the start-up hook takes it itself).
#pragma once

#include "app/app_handle.h"
#include "app/db/sqlite.h"
#include "engine/undo/undo_history.h"
#include "platform/result.h"

namespace quorvel {

// Settles every intent left (see above); the first database error ends it.
Status settle_interrupted_operations(const Database& db, const UndoSeams& seams);

// The start-up hook: settles under the database lock with the user's trash; a failure is logged.
void settle_interrupted_operations_at_start(AppHandle& app);

}  // namespace quorvel
