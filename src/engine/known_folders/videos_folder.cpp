/*
 * Finds the videos folder by scanning the user's XDG directories file line by line, and maps
 * default destinations onto it. A value is unquoted, then expanded, and one that yields no usable
 * folder falls back to Videos under the home. Nothing is cached, so each lookup reads the file
 * again.
 */
#include "engine/known_folders/videos_folder.h"

#include <optional>
#include <string>

#include "util/file_prefix.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kUserDirsReadLimit = 65'536;
constexpr std::string_view kVideosKey = "XDG_VIDEOS_DIR=";

// The shell word of the value: quotes removed and a backslash keeping the character after it.
std::string unquoted(std::string_view value) {
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '"') continue;
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    text += value[i];
  }
  return text;
}

std::optional<fs::path> folder_of(std::string_view value, const fs::path& home) {
  const std::string text = unquoted(value);
  if (text == "$HOME" || text == "$HOME/") return std::nullopt;
  if (text.starts_with("$HOME/")) return (home / text.substr(6)).lexically_normal();
  if (text.starts_with('/')) return fs::path(text).lexically_normal();
  return std::nullopt;
}

}  // namespace

fs::path videos_folder(const fs::path& home) {
  const auto file = read_file_prefix(home / ".config/user-dirs.dirs", kUserDirsReadLimit);
  std::optional<fs::path> found;
  for (std::string_view rest = file ? std::string_view(*file) : std::string_view(); !rest.empty();) {
    const size_t end = rest.find('\n');
    const std::string_view line = trim_white_space(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // A later line replaces an earlier one, even when its value is unusable, which brings back the
    // default.
    if (line.starts_with(kVideosKey)) found = folder_of(trim_white_space(line.substr(kVideosKey.size())), home);
  }
  // Comparing by relative path also catches the home written with a trailing slash, which plain
  // equality would miss.
  if (!found || found->lexically_relative(home.lexically_normal()) == ".") return home / "Videos";
  return *found;
}

fs::path home_place(const fs::path& home, const fs::path& videos, std::string_view relative) {
  const fs::path path(relative);
  if (path.empty() || *path.begin() != "Videos" || videos.empty()) return home / path;
  // Handled apart because the relative path would be "." and leave a trailing "/." on the result.
  if (path == "Videos") return videos;
  return videos / path.lexically_relative("Videos");
}

}  // namespace quorvel
