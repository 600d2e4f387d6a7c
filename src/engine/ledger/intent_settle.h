// The one start-up settle of the ledger's intent journal (engine/ledger/intent_journal.h). It
// reads what a kill left and, by the kind of each operation (engine/ledger/action_kinds.h): an
// item still where it was drops the intent (a half-written output under its temporary name is
// removed, so is a copy made for a move to another file system, and a Trash record written for a
// move that never happened is dropped); an item found where it was going, renamed or copied, gets
// its record in the transaction that drops the intent, except a move that belongs to no session
// (the archive emptied into the Trash), which nothing records. What a proposal's move or an undo
// records belongs to applying and undo, above the ledger: they are reached only through the
// recorders the start-up wiring hands in (engine/start_settle/interrupted_operations.h). Sessions left
// with no action go. Called with the database lock held.
#pragma once

#include <filesystem>
#include <functional>

#include "app/db/sqlite.h"
#include "engine/ledger/intent_journal.h"
#include "platform/clock.h"
#include "platform/result.h"
#include "platform/trash.h"

namespace quorvel {

// What the layers above record for an operation found done, its item now at `now`. Each runs
// inside the settle's transaction (it opens none) and answers the first database error.
struct SettleRecorders {
  // A proposal's move: its action and what applying records with it; nothing when the proposal is gone.
  std::function<Status(const Database& db, const FileIntent& intent, const std::filesystem::path& now)> proposal_move;
  // An undo: its stamp and the records that follow the item; nothing when the action is unknown or undone.
  std::function<Status(const Database& db, const UndoOf& undo, const std::filesystem::path& now)> undo;
};

struct SettleSeams {
  const Trash& trash;  // where moves to the Trash are looked for
  const Clock& clock;  // the stamp of the actions recorded here
  SettleRecorders record;
};

// Settles every intent left (see above); the first database error ends it.
Status settle_file_intents(const Database& db, const SettleSeams& seams);

}  // namespace quorvel
