/*
 * Runs a Trash move through carry_out with the Trash's own result as the outcome. A refusal before
 * the move and a failure of the Trash both come back as errors, while a failed record is returned
 * inside TrashMoved, since the item has already moved.
 */
#include "engine/ledger/journalled_trash_move.h"

#include "engine/ledger/journalled_operation.h"

namespace quorvel {

Result<TrashMoved> move_to_trash_journalled(const Database& db, const PlaceRoots& places, FileIntent intent,
                                            const Trash& trash, const TrashMoveRecord& record) {
  const OperationSteps<Result<std::filesystem::path>> steps{
      Error{std::string(kTrashItemGone), ErrorKind::gone}, [&](int64_t) { return trash.move_to_trash(intent.item); },
      [](const Result<std::filesystem::path>& place) { return place.ok(); },
      [&](const Result<std::filesystem::path>& place) { return record(*place); }};
  auto carried = carry_out(IntentLedger{db, places}, intent, steps);
  if (!carried) return carried.error();
  // Here `happened` was false, so finish_intent went straight to dropping the intent and `record`
  // was not called.
  if (!carried->outcome) return carried->outcome.error();
  return TrashMoved{std::move(*carried->outcome), std::move(carried->recorded)};
}

}  // namespace quorvel
