// Checks of the folder texts a command is given. A relative text would be resolved against the
// process's working folder, so it could organise or protect a folder nobody chose; a destination
// that leads outside the home folder and the user's drives, or an archive that holds the user's own
// folders, would send files where the program has no business. Commands refuse these as the caller's argument errors (400) before
// anything runs. No lock.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dispatcher/command_result.h"
#include "platform/result.h"

namespace quorvel {

// True when every text is absolute once "~" and "~/…" are expanded against home.
bool all_absolute_after_home(const std::vector<std::string>& texts, const std::filesystem::path& home);

// "invalid args `<key>` for command `<command>`: folder paths must be absolute".
CommandError relative_folder_error(std::string_view command, std::string_view key);

// Why the archive folder text cannot be used, judged on real paths: no destination
// (destination_folder's sentence), the home folder itself, or a folder that is or holds one of the
// home's standard folders (emptying the archive into the Trash would take them along); none when
// it can.
std::optional<std::string> archive_folder_refusal(std::string_view text, const std::filesystem::path& home);

}  // namespace quorvel
