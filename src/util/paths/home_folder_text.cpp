#include "util/paths/home_folder_text.h"

#include <optional>
#include <string_view>

#include "util/home_path.h"

namespace quorvel {
namespace {

// An absolute path with no "." or ".." part and no doubled separator: real paths are, and for them
// whole components compare as text. A single trailing separator is left off.
std::optional<std::string_view> plain_absolute(std::string_view text) {
  if (!text.starts_with('/') || text.find("//") != std::string_view::npos) return std::nullopt;
  if (text.size() > 1 && text.ends_with('/')) text.remove_suffix(1);
  for (size_t start = 1; start < text.size();) {
    size_t end = text.find('/', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    start = end + 1;
  }
  return text;
}

}  // namespace

std::filesystem::path normal_folder_path(std::string_view text, const std::filesystem::path& home) {
  std::filesystem::path folder = expand_home_path(text, home).lexically_normal();
  if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

bool is_inside_folder(const std::filesystem::path& path, const std::filesystem::path& folder) {
  // Called for every item against every own place and mount: plain paths skip splitting into parts.
  const auto plain_path = plain_absolute(path.native());
  const auto plain_folder = plain_absolute(folder.native());
  if (plain_path && plain_folder) {
    if (*plain_folder == "/") return true;
    return plain_path->starts_with(*plain_folder) &&
           (plain_path->size() == plain_folder->size() || (*plain_path)[plain_folder->size()] == '/');
  }
  const std::filesystem::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace quorvel
