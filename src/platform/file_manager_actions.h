// "Organize with Quorvel" in the right-click menus of Files (Nautilus), Nemo and Dolphin: for each
// title a script in nautilus/scripts and nemo/scripts and a Dolphin service menu in
// kio/servicemenus, all under the user's data home, each running the executable with --organize
// and the selected paths (never through a command string). Only files carrying Quorvel's marker
// line count as installed or are removed. Runs on the caller's thread; takes no lock.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace quorvel {

// The user's data home ($XDG_DATA_HOME or ~/.local/share); none when there is no home folder.
using DataHomeFn = std::function<std::optional<std::filesystem::path>()>;

// The marker lines: "# X-Quorvel-Action" in scripts, "X-Quorvel-Action=true" in service menus.
inline constexpr std::string_view kScriptMarker = "# X-Quorvel-Action";
inline constexpr std::string_view kServiceMenuMarker = "X-Quorvel-Action=true";

// The files of one title: the title with every ":" removed names them.
struct ActionFiles {
  std::filesystem::path nautilus_script;
  std::filesystem::path nemo_script;
  std::filesystem::path service_menu;
};
ActionFiles action_files(const std::filesystem::path& data_home, const std::string& title);

// The /bin/sh script: makes each argument absolute with its working folder, then runs
// exec '<executable>' --organize "$@".
std::string organize_script(const std::filesystem::path& executable);
// The Dolphin service menu offering `title` for any selection.
std::string organize_service_menu(const std::filesystem::path& executable, const std::string& title);

// Removes the legacy and retired titles' marked files, then writes the current title's three files
// (beside, then renamed over; mode 0755). Errors: "No home folder", or the system's text.
Status install_file_manager_actions(const std::filesystem::path& executable, const DataHomeFn& data_home);

// Removes the marked files of the titles, in order; an unmarked file stays. No home: nothing to do.
Status remove_file_manager_actions(const std::vector<std::string>& titles, const DataHomeFn& data_home);

// Every file the actions of every title (installed, or removed only) live at under data_home: the
// program's own files, which no pass organises or moves (util/own_places.h).
std::vector<std::filesystem::path> file_manager_action_files(const std::filesystem::path& data_home);

// Every file of the current title is a marked regular file; false without a home folder.
bool file_manager_actions_installed(const DataHomeFn& data_home);

}  // namespace quorvel
