// The review list: the pending proposals of a group (after dropping those whose file has gone) and
// approving a chosen batch as one history session. Run on the blocking pool; each holds the
// database lock for its whole body, approve's moves included.
#include <fmt/format.h>

#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "engine/apply/apply_proposals.h"
#include "engine/ledger/history.h"
#include "engine/run/run_queries.h"

namespace quorvel {
namespace {

// Exact words; anything else, "all" included, selects every kind.
std::vector<ProposalKind> group_kinds(const std::string& group) {
  if (group == "organize") return {ProposalKind::organize};
  if (group == "cleanup") return {ProposalKind::cleanup, ProposalKind::duplicate};
  return {ProposalKind::organize, ProposalKind::cleanup, ProposalKind::duplicate};
}

CommandResult list_proposals(const AppHandle& app, const std::string& group) {
  DbGuard db = handle_state(app).lock_db();
  if (auto pruned = prune_vanished_pending_proposals(*db); !pruned) return pruned.error();
  return json_list(list_pending_proposals(*db, group_kinds(group)), proposal_to_json);
}

std::string batch_label(const std::optional<std::string>& label, size_t count) {
  if (label) return *label;
  if (count == 1) return "Approved 1 file";
  return fmt::format("Approved {} files", count);
}

CommandResult approve(const AppHandle& app, const std::vector<std::string>& ids, const std::optional<std::string>& label) {
  AppState& state = handle_state(app);
  const Settings settings = state.current_settings();
  DbGuard db = state.lock_db();
  auto outcome =
      apply_proposals(*db, settings, app.home, ids,
                      {SessionKind::review, batch_label(label, ids.size()), Approval::item_by_item}, app.clock);
  if (!outcome) return outcome.error();
  return apply_outcome_to_json(*outcome);
}

}  // namespace

void register_review_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("list_proposals",
                      command_body({"group"}, [&app](std::string group) { return list_proposals(app, group); }));
  dispatcher.set_body("approve", command_body({"ids", "label"},
                                              [&app](std::vector<std::string> ids, std::optional<std::string> label) {
                                                return approve(app, ids, label);
                                              })
                                     .emitting_updated());
}

}  // namespace quorvel
