/*
 * Turns starting at login on and off through a desktop entry file in the autostart folder.
 * Enabling writes the entry with an Exec line built in two layers, first the quoting of each
 * argument and then the escapes of the string value. Disabling deletes the file. The state is read
 * from the file each time, so an entry that someone else removed or marked hidden counts as off.
 */
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/autostart.h"

namespace quorvel {
namespace {

// "%" is not here because it needs no quotes; `entry_string` doubles it instead.
constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";

// One argument of Exec, quoted when it holds a reserved character; inside the quotes a
// backslash goes before each ", `, $ and backslash.
std::string exec_argument(const std::string& argument) {
  // An empty argument also gets quotes, since without them it would vanish between the spaces.
  if (!argument.empty() && argument.find_first_of(kReservedInExec) == std::string::npos) return argument;
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

// The escapes of a desktop-entry string value; "%" is doubled because Exec reads field codes.
std::string entry_string(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '%': out += "%%"; break;
      default: out += c;
    }
  }
  return out;
}

// The result points into `text`, which must outlive it. A carriage return is dropped at the end
// only, for lines that end in CRLF.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// True when the [Desktop Entry] group says Hidden=true.
bool says_hidden(std::istream& entry) {
  bool in_main_group = false;
  for (std::string line; std::getline(entry, line);) {
    const std::string_view text = trimmed(line);
    if (text.starts_with("[")) {
      // Every group header sets this anew, so a Hidden key in another group, such as an action's,
      // doesn't count.
      in_main_group = text == "[Desktop Entry]";
      continue;
    }
    const size_t equals = text.find('=');
    if (in_main_group && equals != std::string_view::npos && trimmed(text.substr(0, equals)) == "Hidden") {
      // The first Hidden key in the group decides, and only the exact word "true" hides the entry.
      return trimmed(text.substr(equals + 1)) == "true";
    }
  }
  return false;
}

}  // namespace

LinuxAutostart::LinuxAutostart(std::filesystem::path entry_path, std::filesystem::path executable)
    : entry_path_(std::move(entry_path)), executable_(std::move(executable)) {}

Result<bool> LinuxAutostart::is_enabled() {
  std::ifstream entry(entry_path_);
  if (!entry) {
    std::error_code error;
    // Only a file known to be missing means off. One that exists but can't be opened, or whose
    // existence can't be determined, is an error, so the caller isn't told a false state.
    if (!std::filesystem::exists(entry_path_, error) && !error) return false;
    return fail("couldn't read " + entry_path_.string());
  }
  return !says_hidden(entry);
}

Status LinuxAutostart::enable() {
  std::error_code error;
  std::filesystem::create_directories(entry_path_.parent_path(), error);
  if (error) return fail("couldn't create " + entry_path_.parent_path().string() + ": " + error.message());
  std::ostringstream entry;
  entry << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=Quorvel\n"
        << "Exec=" << desktop_exec_value({executable_.string(), "--hidden"}) << "\n";
  // Written beside the entry and renamed over it, so a reader never sees half an entry.
  const std::filesystem::path partial = entry_path_.string() + ".partial";
  {
    // The inner block closes the file before the rename. The flush brings a write error to light
    // while the old entry is still in place.
    std::ofstream out(partial, std::ios::trunc);
    out << entry.str();
    if (!out.flush()) return fail("couldn't write " + partial.string());
  }
  std::filesystem::rename(partial, entry_path_, error);
  if (error) {
    // This call overwrites `error`, so the rename's own reason is gone by the time the message is
    // built.
    std::filesystem::remove(partial, error);
    return fail("couldn't write " + entry_path_.string());
  }
  return {};
}

Status LinuxAutostart::disable() {
  std::error_code error;
  // Removing a file that isn't there is no error, so disabling twice succeeds.
  std::filesystem::remove(entry_path_, error);
  if (error) return fail("couldn't remove " + entry_path_.string() + ": " + error.message());
  return {};
}

std::filesystem::path autostart_entry_path(const std::filesystem::path& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative, empty or unset XDG_CONFIG_HOME is ignored in favour of .config in the home folder.
  const std::filesystem::path base = config && *config == '/' ? std::filesystem::path(config) : home / ".config";
  return base / "autostart" / "com.quorvel.app.desktop";
}

std::string desktop_exec_value(const std::vector<std::string>& argv) {
  std::string value;
  for (const std::string& argument : argv) {
    if (!value.empty()) value += ' ';
    value += exec_argument(argument);
  }
  // The string escapes must come last, over the finished quoting, because a reader undoes them
  // first. The argument /opt/a$b becomes "/opt/a\$b" in quotes, and then "/opt/a\\$b" in the file.
  return entry_string(value);
}

}  // namespace quorvel
