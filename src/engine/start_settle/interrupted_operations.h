// The start-up settle wired to the layers that record what it finds: the ledger's settle
// (engine/ledger/intent_settle.h) handed applying's record of a proposal's move and undo's record
// of an undo. Called with the database lock held (the start-up hook takes it itself).
#pragma once

#include "app/app_handle.h"
#include "app/db/sqlite.h"
#include "engine/undo/undo_history.h"
#include "platform/result.h"

namespace quorvel {

// Settles every intent left; the first database error ends it.
Status settle_interrupted_operations(const Database& db, const UndoSeams& seams);

// The start-up hook: settles under the database lock with the user's trash, then writes the
// full-text rows a settled move left missing; a failure is logged.
void settle_interrupted_operations_at_start(AppHandle& app);

}  // namespace quorvel
