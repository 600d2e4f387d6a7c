// Putting back every session that still has moves, newest first, as a user undoing everything one
// session after another would; for tests that check that nothing is lost.
#pragma once

#include "app/db/sqlite.h"
#include "engine/undo/undo_history.h"
#include "platform/result.h"

namespace quorvel::testing {

// Undoes each session with an action not yet reverted, newest first; the first error ends it.
Status undo_every_session(const Database& db, const UndoSeams& seams);

}  // namespace quorvel::testing
