// Checks of the folder texts a command is given. A relative text would be resolved against the
// process's working folder, so it could organise or protect a folder nobody chose; commands refuse
// it with the frame's argument error before anything runs. No lock.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/dispatcher/command_result.h"

namespace quorvel {

// True when every text is absolute once "~" and "~/…" are expanded against home.
bool all_absolute_after_home(const std::vector<std::string>& texts, const std::filesystem::path& home);

// "invalid args `<key>` for command `<command>`: folder paths must be absolute".
CommandError relative_folder_error(std::string_view command, std::string_view key);

}  // namespace quorvel
