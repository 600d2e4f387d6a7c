// Folders while the user types a destination, and the per-folder choice between sorting what is
// inside and moving the folder whole. Run on the blocking pool. folder_suggestions takes no
// database lock, only the known-folder cache's own mutex; set_folder_choice holds the database
// lock for the store and the re-planning that follows it.
#include <filesystem>
#include <vector>

#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "commands/folder_args.h"
#include "engine/known_folders/folder_suggestions.h"
#include "engine/run/organize_run.h"
#include "engine/walk/folder_choice_place.h"
#include "engine/walk/folder_walk.h"
#include "util/home_path.h"
#include "util/paths/folder_entries.h"
#include "util/paths/home_folder_text.h"

namespace quorvel {
namespace {

nlohmann::ordered_json suggestions(const AppHandle& app, KnownFolderCache& cache, const std::string& query) {
  const auto archive = expand_home_path(handle_state(app).current_settings().archiveDir, app.home);
  return folder_suggestions(app.home, archive, query, cache, app.clock);
}

// The folders whose stored choices a removal takes back: the text as given and, when it can be
// located, the folder's place.
std::vector<std::filesystem::path> taken_back(const std::string& path, const Result<std::filesystem::path>& place,
                                              const std::filesystem::path& home) {
  std::vector<std::filesystem::path> folders{normal_folder_path(path, home)};
  if (place) folders.push_back(*place);
  return folders;
}

// Plans the folder's siblings again, so the review list reflects the choice.
CommandResult plan_around(const Database& db, const AppHandle& app, const Settings& settings,
                          const std::filesystem::path& folder) {
  OrganizeRunOptions options{app.clock};
  options.paths = list_folder_entries(folder.parent_path());
  options.may_apply = settings.onboarded;
  auto run = run_organize_pass(db, settings, app.home, options);
  if (!run) return run.error();
  return run_summary_to_json(*run);
}

// A choice is stored for the folder as the engine meets it (folder_choice_place), and only for a
// folder it may organise (place_for) and plan around; a refused folder stores and plans nothing. A choice may be taken back
// wherever the folder is now: every row naming the given text or the folder's place goes, and
// only a place the engine may plan around is planned again.
CommandResult set_folder_choice(const AppHandle& app, const std::string& path, const std::optional<std::string>& choice) {
  if (path.find('\0') != std::string::npos) return argument_error(std::string(kFolderHoldsNul));
  if (!std::filesystem::path(path).is_absolute()) return relative_folder_error("set_folder_choice", "path");
  AppState& state = handle_state(app);
  const Settings settings = state.current_settings();
  const auto place = folder_choice_place(path, settings.watched, app.home);
  if (!place && choice) return argument_error(place.error().message);
  if (choice) {
    if (auto refused = place_refusal({place->string()}, PlaceUse::organize, {app.home})) return std::move(*refused);
  }
  DbGuard db = state.lock_db();
  const Status stored = choice ? store_folder_choice(*db, place->string(), *choice, app.clock.now_unix())
                               : remove_folder_choices(*db, taken_back(path, place, app.home), app.home);
  if (!stored) return stored.error();
  if (!place) return run_summary_to_json(RunSummary{});
  return plan_around(*db, app, settings, *place);
}

CommandResult folder_choices(const AppHandle& app) {
  DbGuard db = handle_state(app).lock_db();
  auto choices = load_folder_choices(*db);
  if (!choices) return choices.error();
  auto list = nlohmann::ordered_json::array();
  for (const auto& [path, choice] : *choices) list.push_back({{"path", path}, {"choice", choice}});
  return list;
}

}  // namespace

void register_folder_choice_commands(Dispatcher& dispatcher, AppHandle& app) {
  // The typing user's walk of the known folders, reused for its 120 seconds.
  static KnownFolderCache cache;
  dispatcher.set_body("folder_suggestions", command_body({"query"}, [&app](std::string query) -> CommandResult {
                        return suggestions(app, cache, query);
                      }));
  dispatcher.set_body("set_folder_choice", command_body({"path", "choice"},
                                                        [&app](std::string path, std::optional<std::string> choice) {
                                                          return set_folder_choice(app, path, choice);
                                                        })
                                               .emitting_updated());
  dispatcher.set_body("folder_choices", command_body([&app] { return folder_choices(app); }));
}

}  // namespace quorvel
