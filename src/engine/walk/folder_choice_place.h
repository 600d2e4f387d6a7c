// Which folder a folder choice is for. A choice plans the folder's siblings again and, once the
// user is onboarded, may move them, so the folder is located by its real place (links followed)
// before anything is stored: only an existing folder inside a watched folder, and not one inside a
// code project (sorting there would take the project apart). Reads the file system; no lock.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace quorvel {

inline constexpr std::string_view kChoiceNotInWatchedFolder = "Choose a folder inside one of your watched folders";
inline constexpr std::string_view kFolderMissing = "That folder doesn't exist anymore";
inline constexpr std::string_view kChoiceNotAFolder = "Choose a folder, not a file";
inline constexpr std::string_view kChoiceInsideProject =
    "That folder is part of a code project — Quorvel keeps projects together";

// The folder as the organise run meets it (the watched folder's text joined with the folder's real
// place below it), when it lies in a watched folder: directly, or deeper and below no code project
// (a folder holding one of the project markers) inside the watched folder. `text` is absolute or
// begins with "~"; `watched` are the settings' folder texts. Errors are the sentences above.
Result<std::filesystem::path> folder_choice_place(std::string_view text, const std::vector<std::string>& watched,
                                                  const std::filesystem::path& home);

}  // namespace quorvel
