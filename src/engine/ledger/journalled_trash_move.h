// One move to the Trash carried through the ledger's crash-safe steps
// (engine/ledger/journalled_operation.h), so that a kill at any instant is settled at the next
// start: the item is found in the Trash, or the Trash's record written for a move that never
// happened is dropped. Used by the disk clean-up, whose moves are recorded, and by the archive's
// emptying, which records nothing. The caller holds the database lock.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "app/db/sqlite.h"
#include "engine/ledger/intent_journal.h"
#include "engine/place/place_rule.h"
#include "platform/result.h"
#include "platform/trash.h"

namespace quorvel {

inline constexpr std::string_view kTrashItemGone = "It isn't there any more.";

struct TrashMoved {
  std::filesystem::path place;  // where the item now is in the Trash
  Status recorded;              // a failed record leaves the intent for the start-up settle
};

// What the caller records of a move done, with the item's place in the Trash; it opens no transaction.
using TrashMoveRecord = std::function<Status(const std::filesystem::path& place)>;

// Moves intent.item to the Trash and records it with `record`. Fails, nothing moved, with
// kTrashItemGone (kind gone) when nothing is at the item, with the database's message, or with the
// Trash's reason, or the place rule's refusal (kind refused).
Result<TrashMoved> move_to_trash_journalled(const Database& db, const PlaceRoots& places, FileIntent intent,
                                            const Trash& trash, const TrashMoveRecord& record);

}  // namespace quorvel
