// set_finder_menu: stores finderMenu, then installs the file-manager actions or removes them, and
// answers whether they are installed. Runs on a blocking worker; the settings and database locks
// are released before the file system is touched. Sends no event.
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "platform/file_manager_titles.h"

namespace quorvel {
namespace {

// Turning the menu off removes the current title together with the retired ones.
std::vector<std::string> titles_removed_when_off() {
  std::vector<std::string> titles = kCurrentActionTitles;
  titles.insert(titles.end(), kRetiredActionTitles.begin(), kRetiredActionTitles.end());
  return titles;
}

CommandResult set_finder_menu(AppHandle& app, const DataHomeFn& data_home, bool on) {
  auto stored = handle_state(app).update_settings([on](Settings& settings) { settings.finderMenu = on; });
  if (!stored) return stored.error();
  Status changed;
  if (on) {
    changed = install_file_manager_actions(app.executable, data_home);
  } else {
    changed = remove_file_manager_actions(kLegacyActionTitles, data_home);
    if (changed) changed = remove_file_manager_actions(titles_removed_when_off(), data_home);
  }
  if (!changed) return changed.error();
  return nlohmann::ordered_json(file_manager_actions_installed(data_home));
}

}  // namespace

void register_finder_menu_commands(Dispatcher& dispatcher, AppHandle& app, DataHomeFn data_home) {
  dispatcher.set_body("set_finder_menu", command_body({"on"}, [&app, data_home = std::move(data_home)](bool on) {
                        return set_finder_menu(app, data_home, on);
                      }));
}

}  // namespace quorvel
