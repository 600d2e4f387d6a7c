// What was moved and putting it back: the sessions with their counts, one session's moves, the
// week's summary, and undoing one move, one session or everything. Run on the blocking pool; each
// takes the database lock itself. The undo bodies plan the restored files again and send the
// updated event themselves, after their locks are released.
#include "app/events/events.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "engine/ledger/history_json.h"
#include "engine/run/replan_after_undo_pass.h"
#include "engine/undo/undo.h"
#include "lifeadmin/week_summary.h"

namespace quorvel {
namespace {

CommandResult sessions_json(const AppHandle& app, std::optional<int64_t> limit) {
  return json_list(list_sessions(handle_state(app), limit), session_summary_to_json);
}

CommandResult session_actions_json(const AppHandle& app, const std::string& id) {
  auto actions = session_actions(handle_state(app), id);
  if (!actions) return actions.error();
  return history_actions_to_json(*actions);
}

CommandResult week_summary_json(const AppHandle& app) {
  auto summary = week_summary(handle_state(app), app.clock);
  if (!summary) return summary.error();
  return week_summary_to_json(*summary);
}

UndoContext undo_context(const AppHandle& app) {
  return UndoContext{app.home, replan_with_organize_pass, emit_updated_event, UndoSeams{app.trash, app.clock, PlaceRoots{app.home}}};
}

CommandResult outcome_json(const Result<UndoOutcome>& outcome) {
  if (!outcome) return outcome.error();
  return undo_outcome_to_json(*outcome);
}

}  // namespace

void register_history_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("list_sessions", command_body({"limit"}, [&app](std::optional<int64_t> limit) {
                        return sessions_json(app, limit);
                      }));
  dispatcher.set_body("session_actions",
                      command_body({"id"}, [&app](std::string id) { return session_actions_json(app, id); }));
  dispatcher.set_body("week_summary", command_body([&app] { return week_summary_json(app); }));
  dispatcher.set_body("undo_action", command_body({"id"}, [&app](int64_t id) {
                        return outcome_json(undo_action(handle_state(app), undo_context(app), id));
                      }));
  dispatcher.set_body("undo_session", command_body({"id"}, [&app](std::string id) {
                        return outcome_json(undo_session(handle_state(app), undo_context(app), id));
                      }));
  dispatcher.set_body("undo_all", command_body([&app] {
                        return outcome_json(undo_all(handle_state(app), undo_context(app)));
                      }));
}

}  // namespace quorvel
