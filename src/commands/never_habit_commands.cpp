// The two lists the user states per preference key: never move these, always handle these by
// themselves. Run on the blocking pool; each body holds the database lock from its first
// statement to its last, with no transaction: a failure leaves the keys before it changed.
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "engine/apply/ignore_proposals.h"
#include "engine/learning/learned_destinations.h"
#include "engine/learning/learning_queries.h"
#include "engine/store/learning_store.h"

namespace quorvel {
namespace {

CommandResult never_list(const AppHandle& app) {
  DbGuard db = handle_state(app).lock_db();
  auto keys = list_never_keys(*db);
  if (!keys) return keys.error();
  return nlohmann::ordered_json(*keys);
}

// The counts are read first, so their failure is the one reported.
CommandResult habits(const AppHandle& app) {
  DbGuard db = handle_state(app).lock_db();
  auto approvals = count_approvals_by_key(*db);
  if (!approvals) return approvals.error();
  auto keys = list_habit_keys(*db);
  if (!keys) return keys.error();
  auto list = nlohmann::ordered_json::array();
  for (const auto& key : *keys) {
    const auto found = approvals->find(key);
    list.push_back({{"key", key}, {"approvals", found == approvals->end() ? 0 : found->second}});
  }
  return list;
}

CommandResult set_never(const AppHandle& app, const std::vector<std::string>& keys, bool on,
                        const std::vector<std::string>& dismiss) {
  DbGuard db = handle_state(app).lock_db();
  for (const auto& key : keys) {
    if (auto set = set_never_key(*db, key, on, app.clock.now_unix()); !set) return set.error();
  }
  return null_or_error(ignore_proposals(*db, dismiss, app.clock));
}

CommandResult set_habits(const AppHandle& app, const std::vector<std::string>& keys, bool on) {
  DbGuard db = handle_state(app).lock_db();
  for (const auto& key : keys) {
    if (auto set = set_habit_key(*db, key, on, app.clock.now_unix()); !set) return set.error();
  }
  return nullptr;
}

}  // namespace

void register_never_habit_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("never_list", command_body([&app] { return never_list(app); }));
  dispatcher.set_body("habits", command_body([&app] { return habits(app); }));
  dispatcher.set_body("set_never", command_body({"keys", "on", "dismiss"},
                                                [&app](std::vector<std::string> keys, bool on,
                                                       std::vector<std::string> dismiss) {
                                                  return set_never(app, keys, on, dismiss);
                                                })
                                       .emitting_updated());
  dispatcher.set_body("set_habits", command_body({"keys", "on"}, [&app](std::vector<std::string> keys, bool on) {
                                      return set_habits(app, keys, on);
                                    }).emitting_updated());
}

}  // namespace quorvel
