// The folders a move had to create, and their removal when the move fails or is undone, so that
// the application leaves no empty folder of its own behind. Called by the safe moves, applying and
// undo on the caller's thread; takes no lock.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/result.h"

namespace quorvel {

// The folders of dir (dir included) that do not exist, outermost first; empty when dir exists
// (links followed).
std::vector<std::filesystem::path> missing_folders(const std::filesystem::path& dir);

// Creates dir with every missing parent (mode 0777 before the umask) and answers the folders that
// did not exist, outermost first; empty when dir already exists (links followed).
// Error: "Could not create {dir}" over the system's error.
Result<std::vector<std::filesystem::path>> create_missing_folders(const std::filesystem::path& dir);

// Removes dir when it holds nothing but junk files (".DS_Store", "Thumbs.db", "desktop.ini",
// "._.DS_Store"), removing those first; answers whether dir was removed. A folder that cannot be
// listed, or holds anything else (a junk-named folder included), is left untouched.
bool remove_folder_if_empty(const std::filesystem::path& dir);

// Removes created folders again, deepest first, stopping at the first one that is not empty.
void remove_created_folders(const std::vector<std::filesystem::path>& created);

}  // namespace quorvel
