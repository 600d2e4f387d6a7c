// Bodies of the interface's undo commands (undo_action, undo_session, undo_all); the command layer
// turns an error into its text. Each takes the database lock for the undo itself and releases it
// before the restored files are planned again (settings lock, then database lock) and before the
// interface is told. Run on the command's blocking worker.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/settings/settings.h"
#include "engine/undo/undo_history.h"
#include "engine/undo/undo_outcome.h"

namespace quorvel {

// The organise pass over exactly these paths with automatic moves not allowed, so that restored
// files come back as proposals; called with the settings copy and the database lock held.
using ReplanPass = std::function<void(const Database& db, const Settings& settings, const std::filesystem::path& home,
                                      const std::vector<std::string>& paths, const Clock& clock)>;

// What the undo commands need besides the state; replan and announce_update must both be set.
struct UndoContext {
  std::filesystem::path home;
  ReplanPass replan;
  // Sends "quorvel://updated" and rebuilds the tray menu; called with no lock held.
  std::function<void()> announce_update;
  UndoSeams seams;
};

// Plans the restored files again without moving them; nothing when there are none. The pass's
// result and errors are dropped.
void replan_after_undo(AppState& state, const UndoContext& context, const std::vector<std::string>& paths);

// Undoes one action (learning hears "undo_one").
Result<UndoOutcome> undo_action(AppState& state, const UndoContext& context, int64_t id);

// Undoes every action of a session not undone yet.
Result<UndoOutcome> undo_session(AppState& state, const UndoContext& context, const std::string& id);

// Undoes every session that still has active actions, newest first; sessions of moves to the
// Trash are left alone (their actions can be undone one by one or per session).
Result<UndoOutcome> undo_all(AppState& state, const UndoContext& context);

}  // namespace quorvel
