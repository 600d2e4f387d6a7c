#include "engine/journal/interrupted_operations.h"

#include <unistd.h>

#include <fmt/format.h>

#include "app/app_state.h"
#include "app/log/app_log.h"
#include "engine/fsops/entry_identity.h"
#include "engine/store/file_intents.h"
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
  const bool identified = intent.device != 0 || intent.inode != 0;
  if (is_written_output(intent) && (!identified || is_entry(intent.item, intent.device, intent.inode))) {
    ::unlink(intent.item.c_str());  // our own temporary file, never renamed into place
    return std::nullopt;
  }
  if (is_trash_move(intent)) return trash.find_interrupted(intent.item, intent.device, intent.inode);
  if (is_entry(intent.item, intent.device, intent.inode)) return std::nullopt;
  return find_entry_in(intent.folder, intent.device, intent.inode);
}

Status record_moved(const Database& db, const FileIntent& intent, const fs::path& now, const UndoSeams& seams) {
  if (intent.undoing) {
    return db.transaction([&]() -> Status {
      if (auto recorded = record_interrupted_undo(db, *intent.undoing, now, intent.one, seams); !recorded) return recorded;
      return drop_file_intent(db, intent.id);
    });
  }
  NewAction done = intent.action;
  done.dst = now.string();
  auto recorded = complete_file_intent(db, intent.id, done, seams.clock);
  if (!recorded) return recorded.error();
  return {};
}

// A move journalled without a session (the archive emptied into the Trash) is recorded nowhere.
bool is_recorded(const FileIntent& intent) { return intent.undoing || !intent.action.session_id.empty(); }

Status settle_one(const Database& db, const FileIntent& intent, const UndoSeams& seams) {
  const auto now = moved_item(intent, seams.trash);
  if (!now || !is_recorded(intent)) return drop_file_intent(db, intent.id);
  write_app_log(fmt::format("interrupted operation: {} is at {}; recorded now", utf8::lossy(intent.item),
                            utf8::lossy(now->native())));
  return record_moved(db, intent, *now, seams);
}

// A session is made before its first operation; one whose run was killed before anything was
// recorded is dropped.
Status drop_empty_sessions(const Database& db) {
  auto removed =
      db.execute("DELETE FROM sessions WHERE NOT EXISTS (SELECT 1 FROM actions WHERE actions.session_id = sessions.id)");
  if (!removed) return removed.error();
  return {};
}

}  // namespace

Status settle_interrupted_operations(const Database& db, const UndoSeams& seams) {
  auto intents = list_file_intents(db);
  if (!intents) return intents.error();
  for (const FileIntent& intent : *intents) {
    if (auto settled = settle_one(db, intent, seams); !settled) return settled;
  }
  return drop_empty_sessions(db);
}

void settle_interrupted_operations_at_start(AppHandle& app) {
  DbGuard db = app.state->lock_db();
  if (auto settled = settle_interrupted_operations(*db, UndoSeams{app.trash, app.clock}); !settled) {
    write_app_log("interrupted operations: " + settled.error().message);
  }
}

}  // namespace quorvel
