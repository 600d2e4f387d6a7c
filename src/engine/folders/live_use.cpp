/*
 * Looks for signs that a path is still in use: a mention in the recent part of a shell history
 * under the home folder, or a file named by the user's ssh configuration that lies within it. The
 * history check compares text line by line, with both sides brought to forward slashes, while the
 * ssh check compares paths.
 */
#include "engine/folders/live_use.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/folders/user_setup.h"
#include "engine/known_folders/known_folder_index.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr std::streamoff kHistoryTailBytes = 2'000'000;

std::string forward_slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// A file that cannot be opened gives empty text, so a shell without a history simply matches
// nothing.
std::string read_tail(const std::filesystem::path& file, std::streamoff tail) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  // With a tail of 2,000,000, a file of 5,000,000 bytes is read from 3,000,000 and a shorter one
  // from 0; the first line may therefore be cut.
  const std::streamoff start = std::max<std::streamoff>(0, size - tail);
  in.seekg(start);
  std::string bytes(static_cast<size_t>(size - start), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return utf8::lossy(bytes);
}

// True when `matches` holds for any line of the text.
template <typename Pred>
bool any_line(std::string_view text, Pred&& matches) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (matches(text.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool mentioned_in_shell_history(const std::filesystem::path& path, const std::filesystem::path& home) {
  const std::string absolute = forward_slashes(path.string());
  std::string relative;
  if (path_is_within(path, home)) relative = forward_slashes(path.lexically_relative(home).string());
  // The home folder itself comes out as "."; cleared, it is sought by its absolute path only.
  if (relative == ".") relative.clear();
  const std::string tilde = relative.empty() ? std::string() : "~/" + relative;
  // "work/site" is distinctive enough to seek bare, but "notes" would match ordinary words, so it
  // needs its "~/".
  const bool use_relative = relative.find('/') != std::string::npos;
  for (const char* history : {".zsh_history", ".bash_history", ".local/share/fish/fish_history",
                              "AppData/Roaming/Microsoft/Windows/PowerShell/PSReadLine/ConsoleHost_history.txt"}) {
    const std::string text = forward_slashes(read_tail(home / history, kHistoryTailBytes));
    const bool found = any_line(text, [&](std::string_view line) {
      return line.find(absolute) != std::string_view::npos ||
             (!tilde.empty() && line.find(tilde) != std::string_view::npos) ||
             (use_relative && line.find(relative) != std::string_view::npos);
    });
    if (found) return true;
  }
  return false;
}

bool referenced_by_ssh_config(const std::filesystem::path& path, const std::filesystem::path& home) {
  const auto named = ssh_config_files(home / ".ssh/config", home);
  return std::ranges::any_of(named, [&](const std::filesystem::path& file) { return path_is_within(file, path); });
}

}  // namespace quorvel
