#include "engine/folders/user_setup.h"

#include <glob.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/folders/user_setup_files.h"
#include "engine/known_folders/known_folder_index.h"
#include "platform/child_process.h"
#include "util/paths/folder_entries.h"
#include "util/paths/read_text_or_empty.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr int kMaxIncludeDepth = 8;
constexpr int kMaxSshConfigFiles = 256;
constexpr size_t kHistoryTailBytes = 2'000'000;

// The words of a line as a shell splits them: blanks separate, quotes and backslashes keep
// blanks inside a word; a "#" at a word's start begins a comment.
std::vector<std::string> shell_words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote) {
      if (c == quote) quote = 0;
      else word += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      in_word = true;
    } else if (c == '\\' && i + 1 < line.size()) {
      word += line[++i];
      in_word = true;
    } else if (c == ' ' || c == '\t' || c == ';' || c == '|' || c == '&' || c == '(' || c == ')' || c == '`') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else if (c == '#' && !in_word) {
      break;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

// The value of ${NAME} or $NAME: the home folder for HOME, else the environment's.
std::string variable(std::string_view name, const std::filesystem::path& home) {
  if (name == "HOME") return home.string();
  const char* value = std::getenv(std::string(name).c_str());
  return value ? value : "";
}

// "~", "~/", $HOME, ${HOME} and systemd's %h at the start; other ${VAR} and $VAR anywhere.
std::string expand_word(std::string_view word, const std::filesystem::path& home) {
  std::string out;
  if (word == "~" || word.starts_with("~/")) {
    out = home.string();
    word.remove_prefix(1);
  } else if (word.starts_with("%h")) {
    out = home.string();
    word.remove_prefix(2);
  }
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '$' || i + 1 >= word.size()) {
      out += word[i];
      continue;
    }
    size_t start = i + 1;
    size_t end = start;
    if (word[start] == '{') {
      end = word.find('}', start);
      if (end == std::string_view::npos) break;
      out += variable(word.substr(start + 1, end - start - 1), home);
      i = end;
      continue;
    }
    while (end < word.size() && (std::isalnum(static_cast<unsigned char>(word[end])) || word[end] == '_')) ++end;
    out += variable(word.substr(start, end - start), home);
    i = end - 1;
  }
  return out;
}

std::string user_name() {
  if (const passwd* entry = ::getpwuid(::getuid())) return entry->pw_name;
  return "";
}

// ssh's own expansion of a path argument: "~", %d (home), %u (user), %% and ${VAR}.
std::filesystem::path ssh_path(std::string_view value, const std::filesystem::path& home) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 1 < value.size()) {
      const char token = value[++i];
      if (token == 'd') out += home.string();
      else if (token == 'u') out += user_name();
      else if (token == '%') out += '%';
      continue;
    }
    out += value[i];
  }
  std::filesystem::path path = expand_word(out, home);
  if (path.is_relative()) path = home / ".ssh" / path;
  return path.lexically_normal();
}

std::vector<std::filesystem::path> glob_paths(const std::filesystem::path& pattern) {
  std::vector<std::filesystem::path> found;
  glob_t matches{};
  if (::glob(pattern.c_str(), 0, nullptr, &matches) == 0) {
    for (size_t i = 0; i < matches.gl_pathc; ++i) found.emplace_back(matches.gl_pathv[i]);
  }
  ::globfree(&matches);
  return found;
}

// Keywords whose value is a key (or what holds keys), other files ssh reads or runs, and commands.
constexpr std::array<std::string_view, 5> kSshKeyKeywords = {"identityfile", "certificatefile", "identityagent",
                                                             "pkcs11provider", "securitykeyprovider"};
constexpr std::array<std::string_view, 4> kSshFileKeywords = {"userknownhostsfile", "globalknownhostsfile",
                                                              "revokedhostkeys", "xauthlocation"};
constexpr std::array<std::string_view, 3> kSshCommandKeywords = {"proxycommand", "localcommand", "knownhostscommand"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

// What reading the SSH configuration found so far, and how many more files it may read: a glob
// in an Include may match many files, each with Includes of its own.
struct SshReading {
  std::vector<std::filesystem::path> named;  // keys
  std::vector<std::filesystem::path> other;  // included files, known-hosts files, commands
  int files_left = kMaxSshConfigFiles;
};

void read_ssh_config(const std::filesystem::path& config, const std::filesystem::path& home, int depth,
                     SshReading& reading) {
  if (depth > kMaxIncludeDepth || reading.files_left <= 0) return;
  --reading.files_left;
  const std::string text = read_text_or_empty(config);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // "Keyword value", "Keyword=value" and "Keyword = value" are one form to ssh.
    const std::string_view trimmed = trim_white_space(line);
    const size_t split = trimmed.find_first_of(" \t=");
    if (split == std::string_view::npos) continue;
    const std::string keyword = lower_case(trimmed.substr(0, split));
    std::string_view rest = trim_white_space(trimmed.substr(split));
    if (rest.starts_with('=')) rest = trim_white_space(rest.substr(1));
    if (listed(kSshCommandKeywords, keyword)) {
      std::ranges::move(paths_in_line(rest, home), std::back_inserter(reading.other));
      continue;
    }
    for (const std::string& value : shell_words(rest)) {
      if (keyword == "include") {
        for (const auto& included : glob_paths(ssh_path(value, home))) {
          reading.other.push_back(included);
          read_ssh_config(included, home, depth + 1, reading);
        }
      } else if (listed(kSshKeyKeywords, keyword)) {
        reading.named.push_back(ssh_path(value, home));
      } else if (listed(kSshFileKeywords, keyword)) {
        reading.other.push_back(ssh_path(value, home));
      }
    }
  }
}

SshReading read_ssh_configuration(const std::filesystem::path& config, const std::filesystem::path& home) {
  SshReading reading;
  read_ssh_config(config, home, 0, reading);
  return reading;
}

void add_text_lines(std::string_view text, const std::filesystem::path& home, std::vector<std::filesystem::path>& named) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    for (auto& path : paths_in_line(text.substr(start, end - start), home)) named.push_back(std::move(path));
    start = end + 1;
  }
}

// The paths a file's lines name; of a history only its last `tail` bytes.
void add_file_lines(const std::filesystem::path& file, const std::filesystem::path& home,
                    std::vector<std::filesystem::path>& named, size_t tail = 0) {
  std::string text = read_text_or_empty(file, tail ? 64 * 1024 * 1024 : 4 * 1024 * 1024);
  if (tail && text.size() > tail) text.erase(0, text.size() - tail);
  add_text_lines(text, home, named);
}

// Every file below the folder (units sit in *.wants folders too), at most two levels down.
std::vector<std::filesystem::path> files_below(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it.depth() > 2) it.disable_recursion_pending();
    if (it->is_regular_file(error)) files.push_back(it->path());
  }
  return files;
}

// systemd's prefixes before an Exec command's path: "-", "@", ":", "+", "!" and "!!".
std::string_view without_exec_prefixes(std::string_view value) {
  while (!value.empty() && std::string_view("-@:+!").find(value.front()) != std::string_view::npos) value.remove_prefix(1);
  return value;
}

// A value written whole in quotes ("-\"%h/backup job.sh\"" keeps its prefix outside them).
std::string_view unquoted_value(std::string_view value) {
  const std::string_view bare = without_exec_prefixes(value);
  if (bare.size() >= 2 && (bare.front() == '"' || bare.front() == '\'') && bare.find(bare.front(), 1) == bare.size() - 1) {
    return bare.substr(1, bare.size() - 2);
  }
  return value;
}

std::optional<std::filesystem::path> whole_value_path(std::string_view line, const std::filesystem::path& home) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos || equals == 0) return std::nullopt;
  const bool key = std::ranges::all_of(line.substr(0, equals), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
  const std::string_view value = without_exec_prefixes(unquoted_value(trim_white_space(line.substr(equals + 1))));
  if (!key || value.find(' ') == std::string_view::npos) return std::nullopt;
  const std::string expanded = expand_word(value, home);
  if (!expanded.starts_with('/')) return std::nullopt;
  return std::filesystem::path(expanded).lexically_normal();
}

// Where the links in a folder of the user's own on PATH (~/.local/bin, ~/bin) lead: a tool
// installed by linking it there runs from the folder it was unpacked in.
void add_link_targets(const std::filesystem::path& folder, const std::filesystem::path& home,
                      std::vector<std::filesystem::path>& named) {
  if (!path_is_within(folder, home)) return;
  for (const auto& entry : list_folder_entries(folder)) {
    std::error_code error;
    if (!std::filesystem::is_symlink(entry, error)) continue;
    const auto target = std::filesystem::weakly_canonical(entry, error);
    if (!error) named.push_back(target);
  }
}

}  // namespace

std::vector<std::filesystem::path> paths_in_line(std::string_view line, const std::filesystem::path& home) {
  std::vector<std::filesystem::path> paths;
  // "Key=value" as systemd units and desktop entries write it: a value that is one path may hold
  // blanks unquoted (PathChanged=%h/scanner inbox, Path=~/My Tools).
  if (const auto whole = whole_value_path(line, home)) paths.push_back(*whole);
  // fish keeps a list's items apart with an escaped record separator.
  std::string separated;
  for (size_t at = 0; at < line.size();) {
    const size_t mark = std::min(line.find("\\x1e", at), line.size());
    separated.append(line.substr(at, mark - at));
    if (mark < line.size()) separated += ':';
    at = mark + 4;
  }
  for (const std::string& word : shell_words(separated)) {
    // A quoted command ("sh -c '~/bin/sync.sh --all'", Exec="…") names paths among its own words.
    if (word.find_first_of(" \t") != std::string::npos) {
      for (auto& path : paths_in_line(word, home)) paths.push_back(std::move(path));
    }
    // "VAR=value", "Exec=value", "PATH=a:b": each piece after "=" and between ":" may be a path.
    std::string_view rest = word;
    if (const size_t equals = rest.find('='); equals != std::string_view::npos) {
      rest = without_exec_prefixes(rest.substr(equals + 1));
    }
    while (true) {
      const size_t colon = rest.find(':');
      const std::string expanded = expand_word(rest.substr(0, colon), home);
      if (expanded.starts_with('/')) paths.push_back(std::filesystem::path(expanded).lexically_normal());
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return paths;
}

std::vector<std::filesystem::path> ssh_config_files(const std::filesystem::path& config,
                                                    const std::filesystem::path& home) {
  return read_ssh_configuration(config, home).named;
}

UserSetupNames read_user_setup_names(const std::filesystem::path& home) {
  UserSetupNames names;
  SshReading ssh = read_ssh_configuration(home / ".ssh/config", home);
  names.ssh = std::move(ssh.named);
  // A configuration file an Include reads, a known-hosts file or a proxy command are part of the
  // set-up, wherever they are kept.
  std::ranges::move(ssh.other, std::back_inserter(names.other));
  for (const std::string_view file : kStartupFiles) add_file_lines(home / file, home, names.other);
  for (const std::string_view file : kHistoryFiles) add_file_lines(home / file, home, names.history, kHistoryTailBytes);
  for (const std::string_view folder : kStartupFolders) {
    for (const auto& file : files_below(home / folder)) add_file_lines(file, home, names.other);
    add_link_targets(home / folder, home, names.other);
  }
  if (auto crontab = captured_output({"crontab", "-l"})) add_text_lines(*crontab, home, names.other);
  // The user's own folders of tools, on PATH in most sessions whether or not in this one's.
  for (const char* tools : {".local/bin", "bin"}) add_link_targets(home / tools, home, names.other);
  // The PATH this program runs with is the session's: its folders are named whole, blanks and all.
  if (const char* path = std::getenv("PATH")) {
    std::istringstream entries(path);
    for (std::string entry; std::getline(entries, entry, ':');) {
      const std::string expanded = expand_word(entry, home);
      if (!expanded.starts_with('/')) continue;
      const std::filesystem::path folder = std::filesystem::path(expanded).lexically_normal();
      add_link_targets(folder, home, names.other);
      names.other.push_back(folder);
    }
  }
  // Launchers the user keeps on the desktop run what they name, as menu launchers do.
  for (const auto& file : files_below(home / "Desktop")) {
    if (file.extension() == ".desktop") add_file_lines(file, home, names.other);
  }
  return names;
}

std::optional<AskingReason> named_by_setup(const UserSetupNames& names, const std::filesystem::path& item) {
  auto inside = [&](const std::filesystem::path& named) { return path_is_within(named, item); };
  if (std::ranges::any_of(names.ssh, inside)) return AskingReason::ssh_config_points;
  if (std::ranges::any_of(names.other, inside)) return AskingReason::named_by_setup;
  if (std::ranges::any_of(names.history, inside)) return AskingReason::used_from_terminal;
  return std::nullopt;
}

}  // namespace quorvel
