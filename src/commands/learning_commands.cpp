// What learning knows and the user's say over it: the patterns offered for confirmation, the
// learned preferences, confirming or dismissing a destination, forgetting everything learned and
// the approval counts. Run on the blocking pool; each body holds the database lock from its first
// statement to its last, and events go out after it is released.
#include <filesystem>

#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "engine/learning/learned_destinations.h"
#include "engine/learning/learned_patterns.h"
#include "engine/learning/learning_queries.h"
#include "engine/store/learning_store.h"

namespace quorvel {
namespace {

constexpr const char* kChooseExistingFolder = "Choose an existing destination folder";
constexpr const char* kReviewThreeFirst = "Review at least three different files for this destination first";
constexpr int64_t kFewestApprovals = 3;

CommandResult patterns(const AppHandle& app) {
  DbGuard db = handle_state(app).lock_db();
  return json_list(learned_patterns(*db), learned_pattern_to_json);
}

CommandResult preferences(const AppHandle& app) {
  DbGuard db = handle_state(app).lock_db();
  return json_list(list_preferences(*db), preference_to_json);
}

CommandResult forget_preference(const AppHandle& app, int64_t id) {
  DbGuard db = handle_state(app).lock_db();
  return null_or_error(delete_preference(*db, id));
}

Result<bool> learned_enough(const Database& db, const std::string& key, const std::string& dest) {
  auto destinations = list_learned_destinations(db, key);
  if (!destinations) return destinations.error();
  return std::any_of(destinations->begin(), destinations->end(), [&](const LearnedDestination& d) {
    return d.dest == dest && d.count >= kFewestApprovals;
  });
}

// The path is taken literally: no "~" expansion.
CommandResult confirm_learned_destination(const AppHandle& app, const std::string& key, const AbsolutePath& dest) {
  DbGuard db = handle_state(app).lock_db();
  std::error_code error;
  if (!std::filesystem::is_directory(dest.text, error)) return argument_error(kChooseExistingFolder);
  auto enough = learned_enough(*db, key, dest.text);
  if (!enough) return enough.error();
  if (!*enough) return argument_error(kReviewThreeFirst);
  return null_or_error(confirm_destination(*db, key, dest.text, app.clock.now_unix()));
}

CommandResult dismiss_learned_pattern(const AppHandle& app, const std::string& key, const std::string& dest) {
  DbGuard db = handle_state(app).lock_db();
  return null_or_error(dismiss_pattern(*db, key, dest));
}

CommandResult reset_learning(const AppHandle& app) {
  DbGuard db = handle_state(app).lock_db();
  return null_or_error(forget_learning(*db));
}

CommandResult approval_counts(const AppHandle& app) {
  DbGuard db = handle_state(app).lock_db();
  auto counts = count_approvals_by_key(*db);
  if (!counts) return counts.error();
  auto object = nlohmann::ordered_json::object();
  for (const auto& [key, count] : *counts) object[key] = count;
  return object;
}

}  // namespace

void register_learning_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("patterns", command_body([&app] { return patterns(app); }));
  dispatcher.set_body("preferences", command_body([&app] { return preferences(app); }));
  dispatcher.set_body("delete_preference",
                      command_body({"id"}, [&app](int64_t id) { return forget_preference(app, id); }));
  dispatcher.set_body("confirm_destination", command_body({"key", "dest"}, [&app](std::string key, AbsolutePath dest) {
                                               return confirm_learned_destination(app, key, dest);
                                             }).emitting_updated());
  dispatcher.set_body("dismiss_pattern", command_body({"key", "dest"}, [&app](std::string key, std::string dest) {
                                           return dismiss_learned_pattern(app, key, dest);
                                         }).emitting_updated());
  dispatcher.set_body("reset_learning", command_body([&app] { return reset_learning(app); }));
  dispatcher.set_body("approval_counts", command_body([&app] { return approval_counts(app); }));
}

}  // namespace quorvel
