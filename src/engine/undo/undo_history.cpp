#include "engine/undo/undo_history.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/log/app_log.h"
#include "engine/fsops/safe_move.h"
#include "engine/ledger/history.h"
#include "engine/ledger/intent_journal.h"
#include "engine/ledger/ledger.h"
#include "engine/store/feedback.h"
#include "engine/store/file_records.h"
#include "engine/store/proposal_store.h"
#include "engine/undo/restore_to_source.h"
#include "util/paths/file_name_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

ActionUndo failure(std::string name, std::string reason) { return NameReason{std::move(name), std::move(reason)}; }

bool is_kind(const HistoryAction& action, ActionKind kind) { return action.kind == action_kind_word(kind); }

// The proposal behind a move goes to "undone" at the path the file is back at, which keeps the
// file where the user put it, and learning hears that the user reversed it.
Status reverse_proposal(const Database& db, const std::string& proposal_id, const fs::path& put_back_at, bool one,
                        const Clock& clock) {
  if (auto set = mark_proposal_undone(db, proposal_id, put_back_at.string()); !set) return set;
  auto proposal = get_proposal(db, proposal_id);
  if (!proposal) return proposal.error();
  if (!*proposal) return {};
  return record_feedback(db, std::string_view(proposal_id), one ? FeedbackKind::undo_one : FeedbackKind::undo,
                         (*proposal)->pref_key, (*proposal)->dest_dir, clock);
}

// What an undo records once the item is at `now`: the stamp, and by kind the trash's record
// dropped, or the records that name the file following it and the proposal reversed.
Status record_undone(const Database& db, const HistoryAction& action, const fs::path& now, bool one,
                     const UndoSeams& seams) {
  if (is_kind(action, ActionKind::trash)) {
    const auto item = seams.trash.locate(action.dst, action.src);
    if (item && !seams.trash.forget(*item)) write_app_log("Could not remove the Trash record of " + action.dst);
  }
  if (auto marked = mark_action_reverted(db, action.id, seams.clock); !marked) return marked;
  if (is_kind(action, ActionKind::trash) || is_kind(action, ActionKind::image_output)) return {};
  if (auto repointed = repoint_file_records(db, action.dst, now, FullTextRow::rewrite); !repointed) return repointed;
  if (!action.proposal_id) return {};
  return reverse_proposal(db, *action.proposal_id, now, one, seams.clock);
}

// Moves the item back with `move`, journalled first so that a kill between the move and its
// record is settled at the next start, then records the undo. A failed move is the failure's reason.
Result<ActionUndo> undo_journalled(const Database& db, const HistoryAction& action, const fs::path& folder, bool one,
                                   const std::string& name, const UndoSeams& seams,
                                   const std::function<Result<fs::path>()>& move) {
  FileIntent intent;
  intent.undoing = action.id;
  intent.one = one;
  intent.item = action.dst;
  intent.folder = folder.string();
  std::optional<int64_t> journalled;
  if (identify_item(intent)) {  // nothing there: the move fails with its own reason
    auto id = record_file_intent(db, intent);
    if (!id) return id.error();
    journalled = *id;
  }
  auto moved = move();
  if (!moved) {
    if (journalled) {
      if (auto dropped = drop_file_intent(db, *journalled); !dropped) return dropped.error();
    }
    return failure(name, moved.error().message);
  }
  auto recorded = db.transaction([&]() -> Status {
    if (auto done = record_undone(db, action, *moved, one, seams); !done) return done;
    return journalled ? drop_file_intent(db, *journalled) : Status{};
  });
  if (!recorded) return recorded.error();
  return ActionUndo(path_text(*moved));
}

// A move to the Trash: the item comes back from its recorded place there. The file index, the
// proposals and learning never heard of it.
Result<ActionUndo> undo_trash(const Database& db, const HistoryAction& action, const UndoSeams& seams) {
  const std::string name = file_name_text(action.src);
  if (action.dst.empty()) return failure(name, "Open the Trash and drag it back.");
  const fs::path place(action.dst);
  const fs::path source(action.src);
  std::error_code error;
  const fs::file_status status = fs::symlink_status(place, error);
  const auto item = error || !fs::exists(status) ? std::nullopt : seams.trash.locate(place, source);
  if (!item) return failure(name, "It's no longer in the Trash. It may have been emptied.");
  if (fs::is_directory(status) && fs::exists(fs::symlink_status(source, error))) {
    return failure(name, "There's a new folder at that place now, so the old one stays in the Trash.");
  }
  return undo_journalled(db, action, source.parent_path(), false, name, seams,
                         [&] { return restore_to_source(place, source, {}); });
}

// An image the image tools produced: set aside in the archive's folder of this month, never
// deleted; the image it was made from comes back through its own "archive" action.
Result<ActionUndo> undo_image_output(const Database& db, const HistoryAction& action,
                                     const std::vector<std::string>& created, const UndoSeams& seams) {
  const fs::path output(action.dst);
  const std::string name = file_name_text(output);
  if (created.empty() || !utf8::is_valid(created.front())) return failure(name, "No archive recorded for this file");
  const fs::path month = fs::path(created.front()) / format_local_time(seams.clock.now_unix(), "%Y-%m");
  return undo_journalled(db, action, month, false, name, seams, [&]() -> Result<fs::path> {
    auto moved = move_file_into_folder(output, month, output.filename().native());
    if (!moved) return moved.error();
    return moved->final_path;
  });
}

// Every other kind (moves, renames, folders, archiving): back to the source, then the records
// that name the file follow it.
Result<ActionUndo> undo_move(const Database& db, const HistoryAction& action, const std::vector<std::string>& created,
                             bool one, const UndoSeams& seams) {
  const fs::path source(action.src);
  return undo_journalled(db, action, source.parent_path(), one, file_name_text(action.dst), seams, [&] {
    return restore_to_source(action.dst, source, std::vector<fs::path>(created.begin(), created.end()));
  });
}

}  // namespace

Result<ActionUndo> undo_history_action(const Database& db, int64_t action_id, bool one, const UndoSeams& seams) {
  auto found = get_action_with_created_dirs(db, action_id);
  if (!found) return found.error();
  if (!*found) return failure("", "Unknown action");
  const auto& [action, created] = **found;
  if (action.reverted_at) return ActionUndo(action.src);
  if (is_kind(action, ActionKind::trash)) return undo_trash(db, action, seams);
  if (is_kind(action, ActionKind::image_output)) return undo_image_output(db, action, created, seams);
  return undo_move(db, action, created, one, seams);
}

Result<UndoOutcome> undo_history_session(const Database& db, std::string_view session_id, const UndoSeams& seams) {
  auto actions = list_session_actions(db, session_id);
  if (!actions) return actions.error();
  UndoOutcome outcome;
  for (auto action = actions->rbegin(); action != actions->rend(); ++action) {
    if (action->reverted_at) continue;
    auto undone = undo_history_action(db, action->id, false, seams);
    if (!undone) return undone.error();
    outcome.add(std::move(*undone), is_kind(*action, ActionKind::trash));
  }
  db.truncate_journal();  // after a batch the log holds no disk space
  return outcome;
}

Status record_interrupted_undo(const Database& db, int64_t action_id, const fs::path& now, bool one,
                               const UndoSeams& seams) {
  auto found = get_action_with_created_dirs(db, action_id);
  if (!found) return found.error();
  if (!*found || (*found)->first.reverted_at) return {};
  return record_undone(db, (*found)->first, now, one, seams);
}

Result<int> release_ignored_and_undone_proposals(const Database& db) {
  return db.execute("UPDATE proposals SET status = 'released' WHERE status IN ('ignored', 'undone')");
}

}  // namespace quorvel
