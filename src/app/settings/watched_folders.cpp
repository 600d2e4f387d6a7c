#include "app/settings/watched_folders.h"

#include <algorithm>

#include "util/paths/home_folder_text.h"

namespace quorvel {

std::vector<std::string> absolute_watched_folders(const std::vector<std::string>& watched,
                                                  const std::filesystem::path& home) {
  std::vector<std::string> folders;
  folders.reserve(watched.size());
  for (const std::string& text : watched) {
    std::string folder = normal_folder_path(text, home).string();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
  }
  return folders;
}

}  // namespace quorvel
