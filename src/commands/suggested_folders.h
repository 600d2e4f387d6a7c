// The folders onboarding offers to watch: the user's downloads and desktop folders (recommended),
// documents folder, and Screenshots in the pictures folder, as the desktop names them, each only
// when it is an existing folder. Used by suggested_folders on the main thread; no lock.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

struct SuggestedFolder {
  std::string path;
  std::string name;
  bool recommended = false;
};

// The downloads, desktop and documents folders of `home_or_root` (left out when the home is not
// known), then Screenshots in its pictures folder; links to folders count as folders. A folder
// the desktop names for two uses is listed once, at its first.
std::vector<SuggestedFolder> suggested_folders(const std::optional<std::filesystem::path>& home,
                                               const std::filesystem::path& home_or_root);

}  // namespace quorvel
