/*
 * Builds the xdg-open commands and file URIs behind opening and revealing. The work goes through
 * two stored functions, one that starts programs and one that asks the file manager, so the same
 * path logic runs with the real ones or with a test's. Revealing tries the file manager first and
 * starts a program only when that fails.
 */
#include "platform/launcher.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>

#include <fmt/format.h>

#include "platform/child_process.h"

namespace quorvel {
namespace {

// Absolute, so that a name beginning with "-" can never read as an option of xdg-open.
std::string absolute_text(const std::string& path) {
  std::error_code ignored;
  // Only puts the current folder in front; links and ".." stay as they are. If that fails, the
  // text is passed on unchanged.
  const auto absolute = std::filesystem::absolute(path, ignored);
  return absolute.empty() ? path : absolute.string();
}

Status spawn_program(const std::vector<std::string>& argv) {
  auto started = spawn_detached(argv);
  if (!started) return started.error();
  return {};
}

}  // namespace

LinuxLauncher::LinuxLauncher() : LinuxLauncher(spawn_program, show_items_over_dbus) {}

LinuxLauncher::LinuxLauncher(Spawn spawn, ShowItems show_items)
    : spawn_(std::move(spawn)), show_items_(std::move(show_items)) {}

Status LinuxLauncher::open_path(const std::string& path) { return spawn_({"xdg-open", absolute_text(path)}); }

Status LinuxLauncher::open_url(const std::string& url) { return spawn_({"xdg-open", url}); }

Status LinuxLauncher::reveal_path(const std::string& path) {
  const std::filesystem::path item = absolute_text(path);
  struct stat info {};
  // lstat doesn't follow links, so a link whose target is gone still exists and is itself shown.
  const bool exists = ::lstat(item.c_str(), &info) == 0;
  const std::filesystem::path shown = exists ? item : item.parent_path();
  if (show_items_(file_uri(shown.string()))) return {};
  // Without a file manager that answers on the bus, open the folder that holds the item.
  return spawn_({"xdg-open", item.parent_path().string()});
}

std::string file_uri(const std::string& absolute_path) {
  std::string uri = "file://";
  for (const char c : absolute_path) {
    // `isalnum` is undefined for negative values, which a plain char above 127 can have.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      uri += c;
    } else {
      uri += fmt::format("%{:02X}", byte);
    }
  }
  return uri;
}

}  // namespace quorvel
