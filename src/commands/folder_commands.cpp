// The folders onboarding suggests and the archive folder's size. Run on the main thread;
// archive_info takes the settings lock only for its copy and walks the folder without a lock.
#include "commands/archive_totals.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "commands/suggested_folders.h"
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

nlohmann::ordered_json archive_info(const AppHandle& app) {
  const auto archive = expand_home_path(handle_state(app).current_settings().archiveDir, app.home);
  const ArchiveTotals totals = archive_totals(archive);
  return {{"path", archive.string()}, {"files", totals.files}, {"bytes", totals.bytes}};
}

}  // namespace

void register_folder_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("suggested_folders",
                      command_body([&app]() -> CommandResult { return suggested_folders_json(app); }));
  dispatcher.set_body("archive_info", command_body([&app]() -> CommandResult { return archive_info(app); }));
}

}  // namespace quorvel
