#include "app/settings/watched_folders.h"

#include "util/paths/home_folder_text.h"

namespace quorvel {

std::vector<std::string> absolute_watched_folders(const std::vector<std::string>& watched,
                                                  const std::filesystem::path& home) {
  std::vector<std::string> folders;
  folders.reserve(watched.size());
  for (const std::string& text : watched) folders.push_back(normal_folder_path(text, home).string());
  return folders;
}

}  // namespace quorvel
