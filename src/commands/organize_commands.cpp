// The organise runs the page asks for: scan (the watched folders, or a given list for this run
// only) and scan_folder (one folder, planning only). Run on the blocking pool; each holds the
// database lock for its run but while the run reads files, and scan takes the settings lock only
// afterwards to store lastScan (settings, then database).
#include <filesystem>

#include "app/settings/watched_folders.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "commands/folder_args.h"
#include "engine/run/organize_run.h"
#include "engine/walk/folder_choice_place.h"
#include "util/paths/folder_entries.h"

namespace quorvel {
namespace {


Result<RunSummary> organize_run(const AppHandle& app, const Settings& settings,
                                std::optional<std::vector<std::filesystem::path>> paths, bool may_apply) {
  OrganizeRunOptions options{app.clock};
  options.paths = std::move(paths);
  options.may_apply = may_apply;
  DbGuard db = handle_state(app).lock_db();
  return run_organize_pass(*db, settings, app.home, options);
}

// A failed run stores nothing; a failed store of lastScan keeps what the run did.
CommandResult scan(const AppHandle& app, bool apply, const std::optional<std::vector<std::string>>& watched) {
  if (watched && !all_absolute_after_home(*watched, app.home)) return relative_folder_error("scan", "watched");
  if (watched) {
    if (auto refused = place_refusal(*watched, PlaceUse::organize, {app.home})) return std::move(*refused);
  }
  AppState& state = handle_state(app);
  Settings settings = state.current_settings();
  if (watched) settings.watched = absolute_watched_folders(*watched, app.home);
  auto run = organize_run(app, settings, std::nullopt, settings.onboarded && apply);
  if (!run) return run.error();
  auto stored = state.update_settings([&](Settings& shared) { shared.lastScan = app.clock.now_unix(); });
  if (!stored) return stored.error();
  return run_summary_to_json(*run);
}

CommandResult scan_folder(const AppHandle& app, const AbsolutePath& path) {
  const Settings settings = handle_state(app).current_settings();
  auto place = place_for(path.text, PlaceUse::organize, {app.home});
  if (!place) return place.error();
  const std::filesystem::path& folder = *place;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return argument_error(std::string(kFolderMissing));
  auto run = organize_run(app, settings, list_folder_entries(folder), false);
  if (!run) return run.error();
  return run_summary_to_json(*run);
}

}  // namespace

void register_organize_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("scan", command_body({"apply", "watched"},
                                           [&app](bool apply, std::optional<std::vector<std::string>> watched) {
                                             return scan(app, apply, watched);
                                           })
                                  .emitting_updated());
  dispatcher.set_body("scan_folder",
                      command_body({"path"}, [&app](AbsolutePath path) { return scan_folder(app, path); })
                          .emitting_updated());
}

}  // namespace quorvel
