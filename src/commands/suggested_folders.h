// The folders onboarding offers to watch: Downloads and Desktop (recommended), Documents, and
// Pictures/Screenshots, each only when it is an existing folder. Used by suggested_folders on
// the main thread; no lock.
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

// Downloads, Desktop and Documents under `home` (left out when the home is not known), then
// Pictures/Screenshots under `home_or_root`; links to folders count as folders. The four end in
// different names, so no path can be suggested twice.
std::vector<SuggestedFolder> suggested_folders(const std::optional<std::filesystem::path>& home,
                                               const std::filesystem::path& home_or_root);

}  // namespace quorvel
