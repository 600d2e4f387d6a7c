// The user's home folder and home-relative path texts ("~", "~/…"), and the application's data
// folder. Only callers at the top of the program read these; the engine takes the home as a parameter.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/result.h"

namespace quorvel {

// HOME when set and not empty, else the user database's home, in one spelling: its real path (or,
// while it does not exist, the text without a trailing separator); none when neither is known.
std::optional<std::filesystem::path> known_home_dir();

// known_home_dir(), else "/". Never fails.
std::filesystem::path home_dir_or_root();

// "~" is the home folder; "~/rest" is home joined with rest; anything else is returned unchanged.
std::filesystem::path expand_home_path(std::string_view text, const std::filesystem::path& home);
std::filesystem::path expand_home_path(std::string_view text);

// $XDG_DATA_HOME, or home/.local/share when the variable is unset, empty or relative (the XDG rule).
std::filesystem::path xdg_data_home(const std::filesystem::path& home);

// xdg_data_home of known_home_dir(); none when there is no home folder.
std::optional<std::filesystem::path> known_data_home();

// xdg_data_home of the home folder, joined with com.quorvel.app.
std::filesystem::path app_data_dir();

// Creates the data folder (and missing parents) and makes it private to the user (mode 0700).
Status create_app_data_dir(const std::filesystem::path& dir);

}  // namespace quorvel
