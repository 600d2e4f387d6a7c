// Folders while the user types a destination, and the per-folder choice between sorting what is
// inside and moving the folder whole. Run on the blocking pool. folder_suggestions takes no
// database lock, only the known-folder cache's own mutex; set_folder_choice holds the database
// lock for the store and the re-planning that follows it.
#include <algorithm>
#include <filesystem>

#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "commands/folder_args.h"
#include "engine/known_folders/folder_suggestions.h"
#include "engine/run/organize_run.h"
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

constexpr const char* kNotInWatchedFolder = "Choose a folder inside one of your watched folders";

// Only a folder below a watched folder is planned with its siblings: any other path would plan,
// and once onboarded move, the contents of a folder nobody chose to organise.
bool is_below_watched_folder(const std::filesystem::path& folder, const Settings& settings,
                             const std::filesystem::path& home) {
  return std::any_of(settings.watched.begin(), settings.watched.end(), [&](const std::string& text) {
    const std::filesystem::path watched = normal_folder_path(text, home);
    return watched.is_absolute() && folder != watched && is_inside_folder(folder, watched);
  });
}

// The chosen folder and its siblings are planned again, so the review list reflects the choice.
// The path is kept normalised, the form in which the engine meets the folder. A choice may be
// taken back wherever the folder is now (a folder no longer watched then plans nothing).
CommandResult set_folder_choice(const AppHandle& app, const std::string& path, const std::optional<std::string>& choice) {
  if (path.find('\0') != std::string::npos) return argument_error(std::string(kFolderHoldsNul));
  if (!std::filesystem::path(path).is_absolute()) return relative_folder_error("set_folder_choice", "path");
  const std::filesystem::path folder = normal_folder_path(path, app.home);
  AppState& state = handle_state(app);
  const Settings settings = state.current_settings();
  const bool watched = is_below_watched_folder(folder, settings, app.home);
  if (!watched && choice) return argument_error(kNotInWatchedFolder);
  DbGuard db = state.lock_db();
  if (auto stored = store_folder_choice(*db, folder.string(), choice, app.clock.now_unix()); !stored) {
    return stored.error();
  }
  if (!watched) return run_summary_to_json(RunSummary{});
  OrganizeRunOptions options{app.clock};
  options.paths = list_folder_entries(folder.parent_path());
  options.may_apply = settings.onboarded;
  auto run = run_organize_pass(*db, settings, app.home, options);
  if (!run) return run.error();
  return run_summary_to_json(*run);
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
