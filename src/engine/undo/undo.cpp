/*
 * Carries out an undo in two phases: the history is changed under the database lock, then, with
 * that lock released, the restored paths are planned again and the interface is told. The three
 * commands differ in the first phase and share finish_undo for the second. An error returned by
 * the first phase skips the second, while an item that could not be put back is reported inside
 * the outcome.
 */
#include "engine/undo/undo.h"

#include <utility>

#include "engine/ledger/action_kinds.h"
#include "engine/ledger/history.h"
#include "engine/ledger/ledger.h"

namespace quorvel {
namespace {

constexpr int64_t kAllSessions = 100'000;

// After the lock is released: plan the restored files again and tell the interface.
UndoOutcome finish_undo(AppState& state, const UndoContext& context, UndoOutcome outcome) {
  // With no restored paths the planning returns at once, but the interface is still told.
  replan_after_undo(state, context, outcome.restored_paths);
  context.announce_update();
  return outcome;
}

// An unknown id or a kind without a value answers false, which leaves it to undo_history_action to
// report the reason.
Result<bool> is_trash_action(AppState& state, int64_t id) {
  DbGuard db = state.lock_db();
  auto found = get_action_with_created_dirs(*db, id);
  if (!found) return found.error();
  if (!*found) return false;
  const std::optional<ActionKind> kind = (*found)->first.kind;
  return kind && undo_way(*kind) == UndoWay::from_trash;
}

Result<UndoOutcome> undo_unfinished_sessions(const Database& db, const UndoSeams& seams) {
  auto sessions = query_session_summaries(db, kAllSessions);
  if (!sessions) return sessions.error();
  UndoOutcome outcome;
  for (const SessionSummary& session : *sessions) {
    // A session with 3 of 3 actions reverted is skipped, one with 2 of 3 is not; a session without
    // actions (0 of 0) is skipped too.
    if (session.reverted_count >= session.action_count) continue;
    if (session.kind == SessionKind::trash) continue;
    auto undone = undo_history_session(db, session.id, seams);
    if (!undone) return undone.error();
    outcome.append(std::move(*undone));
  }
  return outcome;
}

}  // namespace

void replan_after_undo(AppState& state, const UndoContext& context, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  // Copied before the database lock is taken, which keeps the lock order of settings first, then
  // database.
  const Settings settings = state.current_settings();
  DbGuard db = state.lock_db();
  context.replan(*db, settings, context.home, paths, context.seams.clock);
}

Result<UndoOutcome> undo_action(AppState& state, const UndoContext& context, int64_t id) {
  // Takes and releases the database lock itself, so it runs before the block below takes that
  // lock.
  auto from_trash = is_trash_action(state, id);
  if (!from_trash) return from_trash.error();
  UndoOutcome outcome;
  {
    DbGuard db = state.lock_db();
    auto undone = undo_history_action(*db, id, true, context.seams);
    if (!undone) return undone.error();
    outcome.add(std::move(*undone), *from_trash);
  }
  return finish_undo(state, context, std::move(outcome));
}

Result<UndoOutcome> undo_session(AppState& state, const UndoContext& context, const std::string& id) {
  // The lambda bounds the guard's life: the lock is released when it returns, before finish_undo
  // locks again to plan.
  Result<UndoOutcome> undone = [&] {
    DbGuard db = state.lock_db();
    return undo_history_session(*db, id, context.seams);
  }();
  if (!undone) return undone.error();
  return finish_undo(state, context, std::move(*undone));
}

Result<UndoOutcome> undo_all(AppState& state, const UndoContext& context) {
  Result<UndoOutcome> undone = [&] {
    DbGuard db = state.lock_db();
    return undo_unfinished_sessions(*db, context.seams);
  }();
  if (!undone) return undone.error();
  return finish_undo(state, context, std::move(*undone));
}

}  // namespace quorvel
