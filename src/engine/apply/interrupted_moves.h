// Crash safety of applying: before a proposal's item is renamed its intent is journalled
// (engine/store/move_intents.h); the record of the move removes it again in one transaction. At
// start-up settle_interrupted_moves reads what a crash left: an item still at its source drops
// the intent; an item found in its destination folder (by device and inode, whatever name it got
// there) gets its action, index rows and status "done", so it can be undone like any other.
// Called with the database lock held (settle_interrupted_moves_at_start takes it itself).
#pragma once

#include <optional>
#include <string>

#include "app/app_handle.h"
#include "app/db/sqlite.h"
#include "platform/result.h"
#include "engine/store/move_intents.h"
#include "engine/store/proposal.h"
#include "engine/store/session_store.h"
#include "platform/clock.h"

namespace quorvel {

// The intent of moving the proposal's item in this session; none when the item is not there.
std::optional<MoveIntent> move_intent_of(const Proposal& proposal, const std::string& session_id, SessionKind kind);

// Settles every intent left by an interrupted apply (see above); the first database error ends it.
Status settle_interrupted_moves(const Database& db, const Clock& clock);

// The start-up hook: settles under the database lock; a failure is logged.
void settle_interrupted_moves_at_start(AppHandle& app);

}  // namespace quorvel
