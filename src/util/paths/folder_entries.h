// One level of a folder as full paths, for the walks and scans that look at what a folder holds.
// Never fails; safe from any thread.
#pragma once

#include <filesystem>
#include <vector>

namespace quorvel {

// Every entry of the folder (files, folders, links, hidden entries; never "." or ".."), each as
// the folder joined with the entry's name, in the order the file system lists them. A folder that
// cannot be opened gives an empty list; a read error ends the list (the system offers no way past
// it). Nothing recurses.
std::vector<std::filesystem::path> list_folder_entries(const std::filesystem::path& folder);

}  // namespace quorvel
