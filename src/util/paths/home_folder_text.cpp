#include "util/paths/home_folder_text.h"

#include "util/home_path.h"

namespace quorvel {

std::filesystem::path normal_folder_path(std::string_view text, const std::filesystem::path& home) {
  std::filesystem::path folder = expand_home_path(text, home).lexically_normal();
  if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

bool is_inside_folder(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace quorvel
