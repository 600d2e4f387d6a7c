/*
 * Writes, finds and removes the files that put Quorvel into file managers' menus. action_files
 * derives three paths from the data home and a title, and marked_files pairs each path with the
 * marker line that shows the file is Quorvel's own. Installing clears the older titles first and
 * then writes the current ones. It stops at the first error, so a failure can leave part of the
 * set in place.
 */
#include "platform/file_manager_actions.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/autostart.h"
#include "platform/file_manager_titles.h"
#include "platform/os_error.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

std::string file_name_of(const std::string& title) {
  std::string name;
  // "Quorvel: Resize" becomes "Quorvel Resize".
  for (char c : title) {
    if (c != ':') name += c;
  }
  return name;
}

// The path inside single quotes for /bin/sh: a quote becomes '\''.
std::string single_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so the quotes are closed, one escaped quote is
    // added and they are opened again: it's becomes 'it'\''s'.
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

bool holds_marker(const fs::path& file, std::string_view marker) {
  struct stat info {};
  // lstat does not follow links, so a symbolic link, like a folder or a missing file, never counts
  // as marked and is left alone.
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // The whole line must match; a marker with anything before or after it does not count.
    if (line == marker) return true;
  }
  return false;
}

std::vector<std::pair<fs::path, std::string_view>> marked_files(const ActionFiles& files) {
  return {{files.nautilus_script, kScriptMarker},
          {files.nemo_script, kScriptMarker},
          {files.service_menu, kServiceMenuMarker}};
}

// Written beside the file and renamed over it, so a reader never sees half a file.
Status write_executable(const fs::path& file, const std::string& content) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) return os_error(error, Place::target);
  // In the same folder, because a rename replaces the file in one step only within one filesystem.
  const fs::path staging = file.parent_path() / ("." + file.filename().string() + ".quorvel-new");
  {
    std::ofstream out(staging, std::ios::binary | std::ios::trunc);
    out << content;
    // The flush brings a full disk or similar to light before the rename can replace a good file.
    // Leaving the block closes the stream.
    if (!out.flush()) return fail("Couldn't write " + staging.string());
  }
  // The mode is set before the rename, so the file is executable from the moment it appears, and
  // chmod is not subject to the umask.
  if (::chmod(staging.c_str(), 0755) != 0) return os_error(errno, Place::target);
  fs::rename(staging, file, error);
  if (error) {
    // A second error code, so that the cleanup does not overwrite the rename's error.
    std::error_code ignored;
    fs::remove(staging, ignored);
    return os_error(error, Place::target);
  }
  return {};
}

}  // namespace

ActionFiles action_files(const fs::path& data_home, const std::string& title) {
  const std::string name = file_name_of(title);
  return {data_home / "nautilus" / "scripts" / name, data_home / "nemo" / "scripts" / name,
          data_home / "kio" / "servicemenus" / (name + ".desktop")};
}

// The loop in the script rewrites its arguments in place: each round appends the absolute form and
// shifts the old one off the front. In folder /d, the arguments a and /b become /b, /d/a and then
// /d/a, /b, so the order is kept. The shell expands the loop's list once at the start, so the
// changes do not disturb it.
std::string organize_script(const fs::path& executable) {
  std::ostringstream script;
  script << "#!/bin/sh\n"
         << kScriptMarker << "\n"
         << "# The file manager may pass names relative to the folder it shows; Quorvel runs elsewhere.\n"
         << "for arg do\n"
         << "  case \"$arg\" in\n"
         << "    /*) ;;\n"
         << "    *) arg=\"$PWD/$arg\" ;;\n"
         << "  esac\n"
         << "  set -- \"$@\" \"$arg\"\n"
         << "  shift\n"
         << "done\n"
         << "exec " << single_quoted(executable.string()) << " --organize \"$@\"\n";
  return script.str();
}

std::string organize_service_menu(const fs::path& executable, const std::string& title) {
  std::ostringstream menu;
  menu << "[Desktop Entry]\n"
       << "Type=Service\n"
       << "MimeType=all/all;\n"
       << "Actions=organizeWithQuorvel;\n"
       << "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
       << kServiceMenuMarker << "\n"
       << "\n"
       << "[Desktop Action organizeWithQuorvel]\n"
       << "Name=" << title << "\n"
       // %F is a field code, so it is added after the quoting, which would double its %.
       << "Exec=" << desktop_exec_value({executable.string(), "--organize"}) << " %F\n";
  return menu.str();
}

Status remove_file_manager_actions(const std::vector<std::string>& titles, const DataHomeFn& data_home) {
  const auto home = data_home();
  if (!home) return {};
  for (const std::string& title : titles) {
    for (const auto& [file, marker] : marked_files(action_files(*home, title))) {
      if (!holds_marker(file, marker)) continue;
      std::error_code error;
      // A file that has vanished since the check is not an error for remove.
      fs::remove(file, error);
      if (error) return os_error(error, Place::target);
    }
  }
  return {};
}

Status install_file_manager_actions(const fs::path& executable, const DataHomeFn& data_home) {
  if (auto removed = remove_file_manager_actions(kLegacyActionTitles, data_home); !removed) return removed;
  if (auto removed = remove_file_manager_actions(kRetiredActionTitles, data_home); !removed) return removed;
  const auto home = data_home();
  // The removals above succeed without a home folder, so its absence is first reported here.
  if (!home) return fail("No home folder");
  const std::string script = organize_script(executable);
  for (const std::string& title : kCurrentActionTitles) {
    const ActionFiles files = action_files(*home, title);
    if (auto written = write_executable(files.nautilus_script, script); !written) return written;
    if (auto written = write_executable(files.nemo_script, script); !written) return written;
    if (auto written = write_executable(files.service_menu, organize_service_menu(executable, title)); !written) {
      return written;
    }
  }
  return {};
}

// Paths are listed whether or not the files exist. With one current, five retired and four legacy
// titles that makes 10 times 3, or 30 paths.
std::vector<fs::path> file_manager_action_files(const fs::path& data_home) {
  std::vector<fs::path> files;
  for (const auto* titles : {&kCurrentActionTitles, &kRetiredActionTitles, &kLegacyActionTitles}) {
    for (const std::string& title : *titles) {
      for (const auto& marked : marked_files(action_files(data_home, title))) files.push_back(marked.first);
    }
  }
  return files;
}

bool file_manager_actions_installed(const DataHomeFn& data_home) {
  const auto home = data_home();
  if (!home) return false;
  for (const std::string& title : kCurrentActionTitles) {
    for (const auto& [file, marker] : marked_files(action_files(*home, title))) {
      // One missing or unmarked file is enough for false. Only the marker is looked at, not the
      // rest of the content.
      if (!holds_marker(file, marker)) return false;
    }
  }
  return true;
}

}  // namespace quorvel
