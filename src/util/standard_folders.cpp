/*
 * Works out where a user's standard folders are and translates between names, paths and folders.
 * read_standard_folders starts from the English names below the home, then goes through
 * user-dirs.dirs line by line: the key picks a row of kNames, shell_word unquotes the value and
 * folder_of accepts it only inside the home. The result is one path per folder in paths_, indexed
 * by the enum's value, which the lookups of StandardFolders read.
 */
#include "util/standard_folders.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "util/file_prefix.h"
#include "util/home_path.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kUserDirsReadLimit = 65'536;

// Where two folders share a path or a last name, the earlier row wins in folder_at and
// folder_named.
constexpr StandardFolderName kNames[] = {
    {StandardFolder::Desktop, "XDG_DESKTOP_DIR", "Desktop"},
    {StandardFolder::Download, "XDG_DOWNLOAD_DIR", "Downloads"},
    {StandardFolder::Documents, "XDG_DOCUMENTS_DIR", "Documents"},
    {StandardFolder::Music, "XDG_MUSIC_DIR", "Music"},
    {StandardFolder::Pictures, "XDG_PICTURES_DIR", "Pictures"},
    {StandardFolder::Videos, "XDG_VIDEOS_DIR", "Videos"},
    {StandardFolder::Templates, "XDG_TEMPLATES_DIR", "Templates"},
    {StandardFolder::Public, "XDG_PUBLICSHARE_DIR", "Public"},
};

size_t index_of(StandardFolder folder) { return static_cast<size_t>(folder); }

// The shell word of a value: one double-quoted string (a backslash keeps the next character) or a
// bare word. Anything the shell would expand or split besides the leading $HOME is refused.
std::optional<std::string> shell_word(std::string_view value) {
  const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
  if (quoted) value = value.substr(1, value.size() - 2);
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\') {
      if (++i == value.size()) return std::nullopt;
      text += value[i];
      continue;
    }
    // A leading $ passes here whatever follows it; folder_of then takes $HOME/ alone.
    if (c == '"' || c == '`' || (c == '$' && i != 0) || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    if (!quoted && (c == ' ' || c == '\t' || c == '\'' || c == ';' || c == '&' || c == '|')) return std::nullopt;
    text += c;
  }
  return text;
}

// The folder a value names, when it lies inside the home and is not the home itself.
std::optional<fs::path> folder_of(std::string_view value, const fs::path& home) {
  const auto text = shell_word(value);
  if (!text) return std::nullopt;
  fs::path folder;
  if (text->starts_with("$HOME/")) {
    folder = (home / text->substr(6)).lexically_normal();
  } else if (text->starts_with('/')) {
    folder = fs::path(*text).lexically_normal();
  } else {
    return std::nullopt;
  }
  if (!folder.has_filename()) folder = folder.parent_path();  // "…/Bilder/" is "…/Bilder"
  // Compares the text only and follows no links. /home/u/../v has become /home/v, which is "../v"
  // seen from /home/u and is refused; a bare "$HOME/" comes out as "." and is refused too.
  const fs::path inside = folder.lexically_relative(home.lexically_normal());
  if (inside.empty() || inside == "." || *inside.begin() == "..") return std::nullopt;
  return folder;
}

fs::path user_dirs_file(const fs::path& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const auto own_home = known_home_dir();
  // The variable belongs to this process's environment, so it counts only when home is the one
  // known_home_dir gives; any other home is read at its own .config.
  if (config && *config == '/' && own_home && own_home->lexically_normal() == home.lexically_normal()) {
    return fs::path(config) / "user-dirs.dirs";
  }
  return home / ".config" / "user-dirs.dirs";
}

}  // namespace

std::span<const StandardFolderName> standard_folder_names() { return kNames; }

StandardFolders::StandardFolders(fs::path home) : home_(std::move(home)) {
  // Built from home_, as the parameter has been moved from.
  for (const StandardFolderName& name : kNames) paths_[index_of(name.folder)] = home_ / name.english;
}

const fs::path& StandardFolders::operator[](StandardFolder folder) const { return paths_[index_of(folder)]; }

void StandardFolders::set(StandardFolder folder, fs::path path) { paths_[index_of(folder)] = std::move(path); }

// Swaps the first component only: with Pictures at /home/u/Bilder, "Pictures/Trips/2024" becomes
// /home/u/Bilder/Trips/2024. Case counts here, unlike in folder_named.
fs::path StandardFolders::place(std::string_view relative) const {
  const fs::path path(relative);
  if (path.empty()) return home_;
  const fs::path first = *path.begin();
  const fs::path rest = path.lexically_relative(first);
  // rest is "." when the path is the folder alone; joining that would leave "/." at the end.
  const auto folder = [&](StandardFolder which) { return rest == "." ? paths_[index_of(which)] : paths_[index_of(which)] / rest; };
  if (first == "Movies") return folder(StandardFolder::Videos);
  for (const StandardFolderName& name : kNames) {
    if (first == name.english) return folder(name.folder);
  }
  return home_ / path;
}

std::optional<StandardFolder> StandardFolders::folder_named(std::string_view name) const {
  const std::string wanted = lower_case(name);
  if (wanted.empty()) return std::nullopt;
  if (wanted == "movies") return StandardFolder::Videos;
  // English names are tried first, so "music" still means Music when another folder's path ends in
  // that word.
  for (const StandardFolderName& entry : kNames) {
    if (wanted == lower_case(entry.english)) return entry.folder;
  }
  for (const StandardFolderName& entry : kNames) {
    if (wanted == lower_case(paths_[index_of(entry.folder)].filename().string())) return entry.folder;
  }
  return std::nullopt;
}

// Matches the folder itself, not what lies in it; a slash at the end makes no difference.
std::optional<StandardFolder> StandardFolders::folder_at(const fs::path& path) const {
  fs::path normal = path.lexically_normal();
  if (!normal.has_filename()) normal = normal.parent_path();
  for (const StandardFolderName& name : kNames) {
    if (normal == paths_[index_of(name.folder)].lexically_normal()) return name.folder;
  }
  return std::nullopt;
}

StandardFolders read_standard_folders(const fs::path& home) {
  StandardFolders folders(home);
  if (!home.is_absolute()) return folders;  // no home to read a file from
  const auto file = read_file_prefix(user_dirs_file(home), kUserDirsReadLimit);
  for (std::string_view rest = file ? std::string_view(*file) : std::string_view(); !rest.empty();) {
    const size_t end = rest.find('\n');
    const std::string_view line = trim_white_space(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    for (const StandardFolderName& name : kNames) {
      // The key has to match to the letter, so a line commented out with # is passed over.
      if (line.substr(0, equals) != name.key) continue;
      const auto folder = folder_of(trim_white_space(line.substr(equals + 1)), home);
      // A refused value goes back to the English name, even when an earlier line had set another
      // folder.
      folders.set(name.folder, folder.value_or(home / name.english));
    }
  }
  return folders;
}

}  // namespace quorvel
