// The ledger's intent journal (table `file_intents`): every operation on a user's file, a
// proposal's move, a move to the Trash (the disk clean-up's, recorded, or the archive's, not
// recorded), an image's original set aside and its output written, and every undo. A row is
// written (and committed) before the operation touches the disk and removed in the transaction
// that records its outcome, so a kill in between leaves a row that start-up settles
// (engine/ledger/intent_settle.h). The item is named by device and inode, which a rename
// keeps, and by size and modification time, which a copy to another file system keeps. The caller
// holds the database lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/db/sqlite.h"
#include "engine/ledger/ledger.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

// The undo of a recorded action.
struct UndoOf {
  int64_t action_id = 0;
  bool one = false;  // the user undoes just this action (learning hears "undo_one")
};

// The item an operation was decided on, as it was then: the operation moves that one or none.
struct ExpectedItem {
  ItemIdentity identity;                   // as identity_of reads it
  std::optional<std::string> real_parent;  // the folder that held it, links resolved, when that was read too
};

struct FileIntent {
  int64_t id = 0;
  NewAction action;               // recorded, with the item's new path as dst, once it has moved;
                                  // a session_id left empty marks a move nothing records
  std::optional<UndoOf> undoing;  // an undo: the action it puts back (then `action` is unused)
  std::optional<std::string> proposal_id;  // a proposal's move, recorded through its proposal
  std::string item;                // where the item is before the operation
  std::string folder;              // where it goes; empty for the Trash, which picks its own place
  int64_t device = 0;              // the item's identity; 0 while a file being written has none yet
  int64_t inode = 0;
  int64_t item_size = 0;           // a regular file's size; 0 when unknown
  int64_t modified = 0;            // a regular file's modification time in nanoseconds; 0 when unknown
  int64_t at = 0;                  // when the row was written, in the system's seconds (record_file_intent)
  std::optional<ExpectedItem> expected;  // the item the operation was decided on (an undo: the one its action left)
};

// What an intent does: the operation of its action's kind, or an undo.
using IntentOperation = std::variant<ActionKind, UndoOf>;
IntentOperation operation_of(const FileIntent& intent);

// Whether the intent names its item before the operation touches it (else once it is written).
bool identified_before_acting(const FileIntent& intent);

// Stores the intent, stamped with the system's time (compared with the file system's own change
// times, never with the application's clock), and answers its row id.
Result<int64_t> record_file_intent(const Database& db, const FileIntent& intent);

// Names the item once it exists (a file written under a temporary name).
Status set_file_intent_identity(const Database& db, int64_t id, int64_t device, int64_t inode);

Status drop_file_intent(const Database& db, int64_t id);

// Records the intent's action with its item now at `place` (its dst); opens no transaction.
Status record_intent_action(const Database& db, const FileIntent& intent, const std::filesystem::path& place,
                            const Clock& clock);

// Reads the identity of the entry at intent.item (a link as itself) into the intent, with a
// regular file's size and modification time; false when nothing is there.
bool identify_item(FileIntent& intent);

// Every intent left, oldest first.
Result<std::vector<FileIntent>> list_file_intents(const Database& db);

}  // namespace quorvel
