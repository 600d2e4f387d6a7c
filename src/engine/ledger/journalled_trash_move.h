// One move to the Trash journalled in `file_intents` before it touches the disk, so that a kill at
// any instant is settled at the next start (engine/journal/interrupted_operations.h): the item is
// found in the Trash, or the Trash's record written for a move that never happened is dropped.
// Used by the disk clean-up, which then records the move, and by the archive's emptying, which
// records nothing. The caller holds the database lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app/db/sqlite.h"
#include "engine/ledger/intent_journal.h"
#include "platform/result.h"
#include "platform/trash.h"

namespace quorvel {

inline constexpr std::string_view kTrashItemGone = "It isn't there any more.";

struct JournalledTrashMove {
  int64_t intent_id = 0;        // still journalled: the caller completes or drops it
  std::filesystem::path place;  // where the item now is in the Trash
};

// Journals `intent` (its item identified now) and moves intent.item to the Trash. Fails with
// kTrashItemGone (kind gone) when nothing is at the item, with the database's message, or with the
// Trash's reason (the intent then dropped again).
Result<JournalledTrashMove> move_to_trash_journalled(const Database& db, FileIntent intent, const Trash& trash);

}  // namespace quorvel
