#include "engine/undo/undo_history.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/log/app_log.h"
#include "engine/fsops/file_gone.h"
#include "engine/fsops/safe_move.h"
#include "engine/ledger/action_kinds.h"
#include "engine/ledger/history.h"
#include "engine/ledger/intent_journal.h"
#include "engine/ledger/journalled_operation.h"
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

// An action a newer version recorded: what putting it back means is that version's to say.
constexpr std::string_view kUnknownKind = "Quorvel can't undo this — a newer version of Quorvel did it";

ActionUndo failure(std::string name, std::string reason) { return NameReason{std::move(name), std::move(reason)}; }

// The refusal of an undo whose item is no longer where the action left it: the sentence the move
// back gives for it.
Error nothing_at_item() { return Error{std::string(kNothingToRestore), ErrorKind::gone}; }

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

// What an undo records once the item is at `now`: the stamp, and by kind the Trash's record
// forgotten, or the records that name the file following it and the proposal reversed.
Status record_undone(const Database& db, const HistoryAction& action, const fs::path& now, bool one,
                     const UndoSeams& seams) {
  if (auto marked = mark_action_reverted(db, action.id, seams.clock); !marked) return marked;
  switch (undo_way(*action.kind)) {
    case UndoWay::from_trash:
      if (const auto item = seams.trash.locate(action.dst, action.src); item && !seams.trash.forget(*item)) {
        write_app_log("Could not remove the Trash record of " + action.dst);
      }
      return {};
    case UndoWay::set_aside_output: return {};
    case UndoWay::back_to_source: break;
  }
  if (auto repointed = repoint_file_records(db, action.dst, now, FullTextRow::rewrite); !repointed) return repointed;
  if (!action.proposal_id) return {};
  return reverse_proposal(db, *action.proposal_id, now, one, seams.clock);
}

// Moves the item back with `move` through the ledger's crash-safe steps, so that a kill between
// the move and its record is settled at the next start, then records the undo. Nothing at the
// item (`missing`), an item that is not the one the action left there, a place the rule refuses,
// or a failed move, is the failure's reason.
Result<ActionUndo> undo_journalled(const Database& db, const HistoryAction& action, const fs::path& folder, bool one,
                                   const std::string& name, const UndoSeams& seams, const Error& missing,
                                   const std::function<Result<fs::path>()>& move) {
  FileIntent intent;
  intent.undoing = UndoOf{action.id, one};
  intent.action.kind = *action.kind;  // whose place rule the undo's ends pass
  intent.item = action.dst;
  intent.folder = folder.string();
  auto expected = recorded_item_identity(db, action.id);
  if (!expected) return expected.error();
  if (*expected) intent.expected = ExpectedItem{**expected};
  const OperationSteps<Result<fs::path>> steps{
      missing, [&](int64_t) { return move(); },
      [](const Result<fs::path>& moved) { return moved.ok(); },
      [&](const Result<fs::path>& moved) { return record_undone(db, action, *moved, one, seams); }};
  auto carried = carry_out(IntentLedger{db, seams.places}, intent, steps);
  if (!carried) {
    if (!is_refused_untouched(carried.error())) return carried.error();
    return failure(name, carried.error().message);
  }
  if (!carried->recorded) return carried->recorded.error();
  if (!carried->outcome) return failure(name, carried->outcome.error().message);
  return ActionUndo(path_text(*carried->outcome));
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
  return undo_journalled(db, action, source.parent_path(), false, name, seams, nothing_at_item(),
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
  return undo_journalled(db, action, month, false, name, seams, file_gone(), [&]() -> Result<fs::path> {
    auto moved = move_file_into_folder(output, month, output.filename().native());
    if (!moved) return moved.error();
    return moved->final_path;
  });
}

// Moves, renames, folders, archiving: back to the source, then the records that name the file
// follow it.
Result<ActionUndo> undo_move(const Database& db, const HistoryAction& action, const std::vector<std::string>& created,
                             bool one, const UndoSeams& seams) {
  const fs::path source(action.src);
  return undo_journalled(db, action, source.parent_path(), one, file_name_text(action.dst), seams, nothing_at_item(), [&] {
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
  if (!action.kind) return failure(file_name_text(action.dst), std::string(kUnknownKind));
  switch (undo_way(*action.kind)) {
    case UndoWay::from_trash: return undo_trash(db, action, seams);
    case UndoWay::set_aside_output: return undo_image_output(db, action, created, seams);
    case UndoWay::back_to_source: return undo_move(db, action, created, one, seams);
  }
  return failure(file_name_text(action.dst), "Unknown action");
}

Result<UndoOutcome> undo_history_session(const Database& db, std::string_view session_id, const UndoSeams& seams) {
  auto actions = list_session_actions(db, session_id);
  if (!actions) return actions.error();
  UndoOutcome outcome;
  for (auto action = actions->rbegin(); action != actions->rend(); ++action) {
    if (action->reverted_at) continue;
    auto undone = undo_history_action(db, action->id, false, seams);
    if (!undone) return undone.error();
    outcome.add(std::move(*undone), action->kind && undo_way(*action->kind) == UndoWay::from_trash);
  }
  db.truncate_journal();  // after a batch the log holds no disk space
  return outcome;
}

Status record_interrupted_undo(const Database& db, int64_t action_id, const fs::path& now, bool one,
                               const UndoSeams& seams) {
  auto found = get_action_with_created_dirs(db, action_id);
  if (!found) return found.error();
  if (!*found || (*found)->first.reverted_at || !(*found)->first.kind) return {};
  return record_undone(db, (*found)->first, now, one, seams);
}

Result<int> release_ignored_and_undone_proposals(const Database& db) {
  return db.execute("UPDATE proposals SET status = 'released' WHERE status IN ('ignored', 'undone')");
}

}  // namespace quorvel
