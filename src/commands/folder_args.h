// Checks of the folder texts a command is given. A relative text would be resolved against the
// process's working folder, so it could organise or protect a folder nobody chose; where a folder
// may lead is place_rule.h's one rule. Commands refuse these as the caller's argument errors (400)
// before anything runs. No lock.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dispatcher/command_result.h"
#include "engine/place/place_rule.h"

namespace quorvel {

// True when every text is absolute once "~" and "~/…" are expanded against home.
bool all_absolute_after_home(const std::vector<std::string>& texts, const std::filesystem::path& home);

// "invalid args `<key>` for command `<command>`: folder paths must be absolute".
CommandError relative_folder_error(std::string_view command, std::string_view key);

// The first of the texts place_for refuses for the use, as the caller's argument error; none when
// every one may be used.
std::optional<CommandError> place_refusal(const std::vector<std::string>& texts, PlaceUse use, const PlaceRoots& roots);

}  // namespace quorvel
