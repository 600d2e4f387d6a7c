// Showing and opening files and folders with the desktop's own programs, through the handle's
// Launcher: reveal in the file manager, open with the default application, preview, the Trash
// and the demo sandbox. Nothing started here is waited for. Run on the main thread; no lock.
#include <filesystem>

#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "demo/sandbox/demo_sandbox_paths.h"
#include "engine/place/place_rule.h"
#include "util/home_path.h"

namespace quorvel {
namespace {

// Exists as the file system reports it, following links (a dangling link does not exist).
bool exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// The items that still exist, in their given order, each opened with its default application.
CommandResult preview_files(Launcher& launcher, const std::vector<AbsolutePath>& paths) {
  std::vector<std::string> kept;
  for (const auto& path : paths) {
    if (exists(path.text)) kept.push_back(path.text);
  }
  if (kept.empty()) return argument_error("The file is no longer there");
  for (const auto& path : kept) {
    if (auto opened = launcher.open_path(path); !opened) return opened.error();
  }
  return nullptr;
}

// An item may be shown when it can be reached; one with nothing left at its path is shown by its
// folder (the launcher's rule), so that folder must be reachable. A dangling link, a loop or a path
// too long is refused.
CommandResult reveal(const AppHandle& app, const AbsolutePath& path) {
  const std::filesystem::path item(path.text);
  std::error_code error;
  (void)std::filesystem::symlink_status(item, error);
  const bool missing = error == std::errc::no_such_file_or_directory;
  auto shown = place_for((missing ? item.parent_path() : item).native(), PlaceUse::show, {app.home});
  if (!shown) return shown.error();
  return null_or_error(app.launcher.reveal_path(path.text));
}

CommandResult open_file(const AppHandle& app, const AbsolutePath& path) {
  auto shown = place_for(path.text, PlaceUse::show, {app.home});
  if (!shown) return shown.error();
  return null_or_error(app.launcher.open_path(path.text));
}

// The freedesktop home trash keeps its items in Trash/files under the data home.
std::filesystem::path home_trash_files(const AppHandle& app) { return xdg_data_home(app.home) / "Trash" / "files"; }

}  // namespace

void register_file_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("reveal", command_body({"path"}, [&app](AbsolutePath path) { return reveal(app, path); }));
  dispatcher.set_body("open_file", command_body({"path"}, [&app](AbsolutePath path) { return open_file(app, path); }));
  dispatcher.set_body("preview_files", command_body({"paths"}, [&app](std::vector<AbsolutePath> paths) {
                        return preview_files(app.launcher, paths);
                      }));
  dispatcher.set_body("open_trash", command_body([&app] {
                        return null_or_error(app.launcher.open_path(home_trash_files(app).string()));
                      }));
  dispatcher.set_body("demo_reveal", command_body([&app] {
                        const auto downloads = demo_sandbox_paths(app).root / "Downloads";
                        return null_or_error(app.launcher.reveal_path(downloads.string()));
                      }));
}

}  // namespace quorvel
