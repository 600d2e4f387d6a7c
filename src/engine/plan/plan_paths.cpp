/*
 * Compares paths and turns stored folder texts into destinations, reporting failure as false or
 * none.
 */
#include "engine/plan/plan_paths.h"

#include "engine/known_folders/known_folder_index.h"
#include "util/paths/home_folder_text.h"

namespace quorvel {

bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b) {
  // Each lying within the other leaves only equality.
  return path_is_within(a, b) && path_is_within(b, a);
}

bool path_text_within(std::string_view path, std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  if (!path.starts_with(folder)) return false;
  // A shared prefix is not enough: "/a/bc" starts with "/a/b", but 'c' follows, so it is outside.
  // The prefix "/" already ends in the separator, hence its own case.
  return path.size() == folder.size() || path[folder.size()] == '/' || folder == "/";
}

bool is_existing_folder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::optional<std::filesystem::path> usable_destination(std::string_view stored, const std::filesystem::path& home) {
  std::filesystem::path folder = normal_folder_path(stored, home);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

}  // namespace quorvel
