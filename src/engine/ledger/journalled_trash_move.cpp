#include "engine/ledger/journalled_trash_move.h"

namespace quorvel {

Result<JournalledTrashMove> move_to_trash_journalled(const Database& db, FileIntent intent, const Trash& trash) {
  if (!identify_item(intent)) return Error{std::string(kTrashItemGone), ErrorKind::gone};
  auto journalled = record_file_intent(db, intent);
  if (!journalled) return journalled.error();
  auto place = trash.move_to_trash(intent.item);
  if (!place) {
    if (auto dropped = drop_file_intent(db, *journalled); !dropped) return dropped.error();
    return place.error();
  }
  return JournalledTrashMove{*journalled, std::move(*place)};
}

}  // namespace quorvel
