// Overruling the engine: correct a proposal's destination or name, dismiss proposals, and release
// every dismissed or undone proposal so its file is looked at again. Run on the blocking pool;
// each holds the database lock from its first read to its last write (correct takes it itself).
#include "app/events/events.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "engine/apply/correct_proposal.h"
#include "engine/apply/ignore_proposals.h"
#include "engine/undo/undo_history.h"

namespace quorvel {
namespace {

// The engine's correction sends the updated event itself once it has released the lock.
CommandResult correct_proposal(const AppHandle& app, const std::string& id, const std::string& dest_dir,
                               const std::optional<std::string>& new_name) {
  auto corrected = correct(handle_state(app), app.home, id, dest_dir, new_name, emit_updated_event, app.clock);
  if (!corrected) return corrected.error();
  return proposal_to_json(*corrected);
}

CommandResult ignore(const AppHandle& app, const std::vector<std::string>& ids) {
  DbGuard db = handle_state(app).lock_db();
  return null_or_error(ignore_proposals(*db, ids, app.clock));
}

CommandResult forget_ignored(const AppHandle& app) {
  DbGuard db = handle_state(app).lock_db();
  auto released = release_ignored_and_undone_proposals(*db);
  if (!released) return released.error();
  return nlohmann::ordered_json(*released);
}

}  // namespace

void register_correction_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("correct", command_body({"id", "destDir", "newName"},
                                              [&app](std::string id, std::string dest_dir,
                                                     std::optional<std::string> new_name) {
                                                return correct_proposal(app, id, dest_dir, new_name);
                                              }));
  dispatcher.set_body("ignore", command_body({"ids"}, [&app](std::vector<std::string> ids) {
                                  return ignore(app, ids);
                                }).emitting_updated());
  dispatcher.set_body("forget_ignored",
                      command_body([&app] { return forget_ignored(app); }).emitting_updated());
}

}  // namespace quorvel
