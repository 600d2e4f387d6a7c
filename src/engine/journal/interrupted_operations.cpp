/*
 * Settles the operations journalled as begun but not finished when an earlier run ended. For each
 * intent the disk is asked where the item is now: if it moved, the move or undo is recorded as
 * done; if not, leftovers are removed and the intent is dropped. Undo and proposal moves are
 * recorded and their intents dropped in one transaction, so another interruption cannot leave a
 * recorded move with its intent still pending.
 */
#include "engine/journal/interrupted_operations.h"

#include <unistd.h>

#include <fmt/format.h>

#include "app/app_state.h"
#include "app/log/app_log.h"
#include "engine/apply/applied_move_record.h"
#include "engine/fsops/entry_identity.h"
#include "engine/index/file_index.h"
#include "engine/journal/interrupted_copy.h"
#include "engine/ledger/intent_journal.h"
#include "engine/ledger/ledger.h"
#include "engine/store/proposal_store.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

bool is_written_output(const FileIntent& intent) {
  return !intent.undoing && intent.action.kind == ActionKind::image_output;
}

bool is_trash_move(const FileIntent& intent) { return !intent.undoing && intent.action.kind == ActionKind::trash; }

// Where the item went; none when it did not move (or cannot be found).
std::optional<fs::path> moved_item(const FileIntent& intent, const Trash& trash) {
  // Device and inode both zero mean that no identity was journalled for the item.
  const bool identified = intent.device != 0 || intent.inode != 0;
  // When an identity was journalled, the file is deleted only if the path still leads to that same
  // entry, so another file that has since taken the name is kept.
  if (is_written_output(intent) && (!identified || is_entry(intent.item, intent.device, intent.inode))) {
    ::unlink(intent.item.c_str());  // our own temporary file, never renamed into place
    return std::nullopt;
  }
  if (is_trash_move(intent)) return trash.find_interrupted(intent.item, intent.device, intent.inode);
  // The item is still at its source, so the move did not finish. This is checked before the
  // destination, where a partial copy may lie.
  if (is_entry(intent.item, intent.device, intent.inode)) {
    remove_copies_made_for(intent);  // a move to another file system cut short before the source went
    return std::nullopt;
  }
  // A rename within one file system keeps device and inode, so the item can be recognised under
  // any name in the folder. A copy to another file system has a new inode and needs the separate
  // search below.
  if (auto renamed = find_entry_in(intent.folder, intent.device, intent.inode)) return renamed;
  return find_finished_copy(intent);
}

// A proposal's move is recorded as applying records it, in its session's kind.
Status record_proposal_move(const Database& db, const FileIntent& intent, const fs::path& now, const Clock& clock) {
  auto proposal = get_proposal(db, *intent.proposal_id);
  if (!proposal) return proposal.error();
  // The proposal no longer exists, so there is nothing to record the move against.
  if (!*proposal) return drop_file_intent(db, intent.id);
  auto kind = session_kind_of(db, intent.action.session_id);
  if (!kind) return kind.error();
  const MoveOutcome moved{now, {}, std::nullopt};
  return db.transaction([&]() -> Status {
    // If the session has no stored kind, the move is recorded as part of a review session.
    if (auto recorded = record_applied_move(db, intent.action.session_id, kind->value_or(SessionKind::review),
                                            **proposal, moved, clock);
        !recorded) {
      return recorded;
    }
    return drop_file_intent(db, intent.id);
  });
}

// An undo, a proposal's move and any other action are each recorded their own way; the undo case
// comes first because it must not be recorded as a new move.
Status record_moved(const Database& db, const FileIntent& intent, const fs::path& now, const UndoSeams& seams) {
  if (intent.undoing) {
    return db.transaction([&]() -> Status {
      if (auto recorded = record_interrupted_undo(db, *intent.undoing, now, intent.one, seams); !recorded) return recorded;
      return drop_file_intent(db, intent.id);
    });
  }
  if (intent.proposal_id) return record_proposal_move(db, intent, now, seams.clock);
  NewAction done = intent.action;
  // The path where the item was found replaces the planned one, as the two may differ.
  done.dst = now.string();
  auto recorded = complete_file_intent(db, intent.id, done, seams.clock);
  if (!recorded) return recorded.error();
  return {};
}

// A move journalled without a session (the archive emptied into the Trash) is recorded nowhere.
bool is_recorded(const FileIntent& intent) { return intent.undoing || !intent.action.session_id.empty(); }

Status settle_one(const Database& db, const FileIntent& intent, const UndoSeams& seams) {
  const auto now = moved_item(intent, seams.trash);
  // symlink_status does not follow links, so a dangling link still counts as present. A lost item
  // is only logged here; its intent is dropped just below.
  if (!now && intent.proposal_id && !fs::exists(fs::symlink_status(intent.item))) {
    write_app_log(fmt::format("interrupted move: {} is neither where it was nor in {}", utf8::lossy(intent.item),
                              utf8::lossy(intent.folder)));
  }
  if (!now || !is_recorded(intent)) return drop_file_intent(db, intent.id);
  write_app_log(fmt::format("interrupted operation: {} is at {}; recorded now", utf8::lossy(intent.item),
                            utf8::lossy(now->native())));
  return record_moved(db, intent, *now, seams);
}

}  // namespace

// The first error ends the loop and leaves the remaining intents in the journal. Those already
// settled are gone from it, so a later call takes up where this one stopped.
Status settle_interrupted_operations(const Database& db, const UndoSeams& seams) {
  auto intents = list_file_intents(db);
  if (!intents) return intents.error();
  for (const FileIntent& intent : *intents) {
    if (auto settled = settle_one(db, intent, seams); !settled) return settled;
  }
  // A session is made before its first operation; one whose run was killed before anything was
  // recorded goes.
  return drop_empty_sessions(db);
}

void settle_interrupted_operations_at_start(AppHandle& app) {
  // The guard is held through both steps. Their errors are logged and not passed on, so a failed
  // settlement stops neither the index step nor the start of the app.
  DbGuard db = app.state->lock_db();
  if (auto settled = settle_interrupted_operations(*db, UndoSeams{app.trash, app.clock}); !settled) {
    write_app_log("interrupted operations: " + settled.error().message);
  }
  if (auto indexed = add_missing_full_text_rows(*db); !indexed) {
    write_app_log("interrupted operations: " + indexed.error().message);
  }
}

}  // namespace quorvel
