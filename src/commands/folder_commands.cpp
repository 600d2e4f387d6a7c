// The folders onboarding suggests and the archive folder's size. Run on the main thread;
// archive_info takes the settings lock only for its copy and walks the folder without a lock.
#include "commands/archive_totals.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "commands/suggested_folders.h"
#include "engine/archive_folder.h"
#include "util/home_path.h"

namespace quorvel {
namespace {

nlohmann::ordered_json suggested_folders_json(const AppHandle& app) {
  auto list = nlohmann::ordered_json::array();
  for (const auto& folder : suggested_folders(known_home_dir(), app.home)) {
    list.push_back({{"path", folder.path}, {"name", folder.name}, {"recommended", folder.recommended}});
  }
  return list;
}

// The archive folder is read only where the place rule lets it lie now: it may have become a link
// out of the home since it was stored.
CommandResult archive_info(const AppHandle& app) {
  const Settings settings = handle_state(app).current_settings();
  if (auto refused = stored_archive_refusal("archiveDir", settings, app.home)) return CommandError{*refused};
  const auto archive = expand_home_path(settings.archiveDir, app.home);
  const ArchiveTotals totals = archive_totals(archive);
  return nlohmann::ordered_json{{"path", archive.string()}, {"files", totals.files}, {"bytes", totals.bytes}};
}

}  // namespace

void register_folder_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("suggested_folders",
                      command_body([&app]() -> CommandResult { return suggested_folders_json(app); }));
  dispatcher.set_body("archive_info", command_body([&app]() -> CommandResult { return archive_info(app); }));
}

}  // namespace quorvel
