#include "engine/ledger/intent_settle.h"

#include <unistd.h>

#include <fmt/format.h>

#include "app/log/app_log.h"
#include "engine/fsops/entry_identity.h"
#include "engine/ledger/action_kinds.h"
#include "engine/ledger/interrupted_copy.h"
#include "engine/ledger/ledger.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Renamed into its folder, or copied there from another file system.
std::optional<fs::path> moved_place(const FileIntent& intent) {
  if (is_entry(intent.item, intent.device, intent.inode)) {
    remove_copies_made_for(intent);  // a move to another file system cut short before the source went
    return std::nullopt;
  }
  if (auto renamed = find_entry_in(intent.folder, intent.device, intent.inode)) return renamed;
  return find_finished_copy(intent);
}

// A file written under a temporary name is ours alone: while it is still there (or was never
// named) it goes; once renamed it is found as a move is.
std::optional<fs::path> written_output_place(const FileIntent& intent) {
  const bool identified = intent.device != 0 || intent.inode != 0;
  if (!identified || is_entry(intent.item, intent.device, intent.inode)) {
    ::unlink(intent.item.c_str());
    return std::nullopt;
  }
  return moved_place(intent);
}

// Where the item went; none when it did not move (or cannot be found).
std::optional<fs::path> item_place(const FileIntent& intent, const Trash& trash) {
  if (intent.undoing) return moved_place(intent);  // every undo moves the item back
  switch (settle_way(intent.action.kind)) {
    case SettleWay::written_output: return written_output_place(intent);
    case SettleWay::trash_move: return trash.find_interrupted(intent.item, intent.device, intent.inode);
    case SettleWay::move: return moved_place(intent);
  }
  return std::nullopt;
}

// The record of the operation, written in the transaction that drops its intent.
Status record_found(const Database& db, const FileIntent& intent, const fs::path& now, const SettleSeams& seams) {
  if (intent.undoing) return seams.record.undo(db, *intent.undoing, now);
  if (intent.proposal_id) return seams.record.proposal_move(db, intent, now);
  return record_intent_action(db, intent, now, seams.clock);
}

// A move journalled without a session (the archive emptied into the Trash) is recorded nowhere.
bool is_recorded(const FileIntent& intent) { return intent.undoing || !intent.action.session_id.empty(); }

Status settle_one(const Database& db, const FileIntent& intent, const SettleSeams& seams) {
  const auto now = item_place(intent, seams.trash);
  if (!now && intent.proposal_id && !fs::exists(fs::symlink_status(intent.item))) {
    write_app_log(fmt::format("interrupted move: {} is neither where it was nor in {}", utf8::lossy(intent.item),
                              utf8::lossy(intent.folder)));
  }
  if (!now || !is_recorded(intent)) return drop_file_intent(db, intent.id);
  write_app_log(fmt::format("interrupted operation: {} is at {}; recorded now", utf8::lossy(intent.item),
                            utf8::lossy(now->native())));
  return db.transaction([&]() -> Status {
    if (auto recorded = record_found(db, intent, *now, seams); !recorded) return recorded;
    return drop_file_intent(db, intent.id);
  });
}

}  // namespace

Status settle_file_intents(const Database& db, const SettleSeams& seams) {
  auto intents = list_file_intents(db);
  if (!intents) return intents.error();
  for (const FileIntent& intent : *intents) {
    if (auto settled = settle_one(db, intent, seams); !settled) return settled;
  }
  // A session is made before its first operation; one whose run was killed before anything was
  // recorded goes.
  return drop_empty_sessions(db);
}

}  // namespace quorvel
