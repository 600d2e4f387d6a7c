// Undoing recorded actions: one action, or every action of a session, newest first. Each undo is
// journalled (engine/ledger/intent_journal.h), moves the item back without replacing anything, stamps
// the action's reverted_at, marks its proposal "undone" and records the reversal for learning. The caller holds the database lock;
// database errors come back unchanged and end the undo (what was undone stays undone).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "engine/place/place_rule.h"
#include "engine/undo/undo_outcome.h"
#include "platform/clock.h"
#include "platform/trash.h"

namespace quorvel {

// The trash that moves to the Trash are taken back from, the clock for the stamps and for the
// month folder an image output is set aside in, and the places the rule is decided against.
struct UndoSeams {
  const Trash& trash;
  const Clock& clock;
  PlaceRoots places;
};

// Undoes one action; `one` is true when the user undoes just this action (learning hears
// "undo_one", else "undo"). An unknown id fails with an empty name and "Unknown action"; an action
// already undone answers its src and changes nothing.
Result<ActionUndo> undo_history_action(const Database& db, int64_t action_id, bool one, const UndoSeams& seams);

// Undoes the actions of a session not undone yet, newest first. Moves to the Trash count as
// restored but give no path to plan again.
Result<UndoOutcome> undo_history_session(const Database& db, std::string_view session_id, const UndoSeams& seams);

// Records the undo of an action whose item a killed undo already moved to `now` (see
// engine/ledger/intent_settle.h); an unknown or undone action changes nothing.
Status record_interrupted_undo(const Database& db, int64_t action_id, const std::filesystem::path& now, bool one,
                               const UndoSeams& seams);

// Turns "ignored" and "undone" proposals into "released" (their files may be proposed again);
// answers how many changed.
Result<int> release_ignored_and_undone_proposals(const Database& db);

}  // namespace quorvel
