// Organising again what the user put back, gathering a company's files, the waiting list, and the
// user's rules. Run on the blocking pool. reorganize_session and gather_company hold the database
// lock from their first read to the end of the batch, moves included; add_rule takes it only
// around its own reads and writes (never across a model exchange); the others hold it for their
// statements only.
#include <filesystem>
#include <set>

#include "ai/rule_from_sentence.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "companies/company_folders.h"
#include "engine/apply/apply_proposals.h"
#include "engine/learning/learning_queries.h"
#include "engine/ledger/history.h"
#include "engine/ledger/action_kinds.h"
#include "engine/run/organize_run.h"
#include "engine/store/learning_store.h"
#include "engine/store/proposal_store.h"
#include "engine/waiting/waiting_list.h"

namespace quorvel {
namespace {

constexpr const char* kOrganizedAgain = "Organized again";

// Undone moves (not to the Trash) whose file is back where it came from, in action order.
std::vector<std::filesystem::path> files_put_back(const std::vector<HistoryAction>& actions) {
  std::vector<std::filesystem::path> files;
  for (const auto& action : actions) {
    std::error_code error;
    if (action.reverted_at && action.kind && !is_in_trash(*action.kind) &&
        std::filesystem::is_regular_file(action.src, error)) {
      files.emplace_back(action.src);
    }
  }
  return files;
}

// Lifts the rule that leaves an undone file alone for a while, plans the files afresh without
// moving them, then carries out the organize proposals they got as one review batch.
Result<ApplyOutcome> reorganize(const AppHandle& app, const Database& db, const Settings& settings,
                                const std::string& session_id) {
  auto actions = list_session_actions(db, session_id);
  if (!actions) return actions.error();
  const auto files = files_put_back(*actions);
  std::set<std::string> sources;
  for (const auto& file : files) sources.insert(file.string());
  for (const auto& src : sources) {
    if (auto lifted = mark_undone_proposals_reapproved(db, src); !lifted) return lifted.error();
  }
  OrganizeRunOptions options{app.clock};
  options.paths = files;
  if (auto planned = run_organize_pass(db, settings, app.home, options); !planned) return planned.error();
  auto pending = list_pending_proposals(db, {ProposalKind::organize});
  if (!pending) return pending.error();
  std::vector<std::string> ids;
  for (const auto& proposal : *pending) {
    if (sources.contains(proposal.src)) ids.push_back(proposal.id);
  }
  return apply_proposals(db, settings, app.home, ids, {SessionKind::review, kOrganizedAgain, Approval::unattended},
                         app.clock);
}

CommandResult reorganize_session(const AppHandle& app, const std::string& id) {
  AppState& state = handle_state(app);
  const Settings settings = state.current_settings();
  DbGuard db = state.lock_db();
  auto outcome = reorganize(app, *db, settings, id);
  if (!outcome) return outcome.error();
  return apply_outcome_to_json(*outcome);
}

CommandResult gather_company(const AppHandle& app, const std::string& name) {
  AppState& state = handle_state(app);
  const Settings settings = state.current_settings();
  DbGuard db = state.lock_db();
  auto summary = gather_company_files(*db, settings, app.home, name, GatherBy::user, app.clock);
  if (!summary) return summary.error();
  return run_summary_to_json(*summary);
}

CommandResult add_rule(const AppHandle& app, ModelClient& model, const std::string& text) {
  auto rule = create_rule_from_sentence(handle_state(app), text, app.home, model, app.clock);
  if (!rule) return rule.error();
  return rule_to_json(*rule);
}

CommandResult waiting(const AppHandle& app) {
  DbGuard db = handle_state(app).lock_db();
  return json_list(list_waiting(*db), waiting_entry_to_json);
}

CommandResult rules(const AppHandle& app) {
  DbGuard db = handle_state(app).lock_db();
  return json_list(list_rules(*db), rule_to_json);
}

CommandResult forget_rule(const AppHandle& app, int64_t id) {
  DbGuard db = handle_state(app).lock_db();
  return null_or_error(delete_rule(*db, id));
}

}  // namespace

void register_reorganize_commands(Dispatcher& dispatcher, AppHandle& app, ModelClient& model) {
  dispatcher.set_body("reorganize_session", command_body({"id"}, [&app](std::string id) {
                                              return reorganize_session(app, id);
                                            }).emitting_updated());
  dispatcher.set_body("gather_company", command_body({"name"}, [&app](std::string name) {
                                          return gather_company(app, name);
                                        }).emitting_updated());
  dispatcher.set_body("waiting", command_body([&app] { return waiting(app); }));
  dispatcher.set_body("rules", command_body([&app] { return rules(app); }));
  dispatcher.set_body("add_rule", command_body({"text"}, [&app, &model](std::string text) {
                                    return add_rule(app, model, text);
                                  }));
  dispatcher.set_body("delete_rule", command_body({"id"}, [&app](int64_t id) { return forget_rule(app, id); }));
}

}  // namespace quorvel
