#include "util/home_path.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "util/paths/real_path.h"

namespace quorvel {

namespace {

// The one spelling of the home: its real path (HOME may lead through a link, as /home does to
// /var/home on image-based systems), else the text without a trailing separator, so that every
// comparison with it, or with a folder in it, holds whichever spelling HOME was given in.
std::filesystem::path one_spelling(const std::filesystem::path& home) {
  if (auto real = real_path(home)) return *real;
  std::filesystem::path normal = home.lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

}  // namespace

std::optional<std::filesystem::path> known_home_dir() {
  if (const char* home = std::getenv("HOME"); home && *home) return one_spelling(home);
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir) {
    return one_spelling(found->pw_dir);
  }
  return std::nullopt;
}

std::filesystem::path home_dir_or_root() { return known_home_dir().value_or("/"); }

std::filesystem::path expand_home_path(std::string_view text, const std::filesystem::path& home) {
  if (text == "~") return home;
  if (text.starts_with("~/")) {
    // "~//Documents" is still the home's Documents: joined as "/Documents" it would replace the home.
    const size_t rest = std::min(text.find_first_not_of('/', 1), text.size());
    return home / std::filesystem::path(std::string(text.substr(rest)));
  }
  return std::filesystem::path(std::string(text));
}

std::filesystem::path expand_home_path(std::string_view text) { return expand_home_path(text, home_dir_or_root()); }

std::filesystem::path xdg_data_home(const std::filesystem::path& home) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return xdg;
  return home / ".local" / "share";
}

std::optional<std::filesystem::path> known_data_home() {
  const auto home = known_home_dir();
  if (!home) return std::nullopt;
  return xdg_data_home(*home);
}

std::filesystem::path app_data_dir() { return xdg_data_home(home_dir_or_root()) / "com.quorvel.app"; }

Status create_app_data_dir(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return fail("couldn't create the data folder " + dir.string() + ": " + error.message());
  if (!std::filesystem::is_directory(dir)) return fail("the data folder " + dir.string() + " is not a folder");
  if (::chmod(dir.c_str(), 0700) != 0) {
    return fail("couldn't make the data folder private: " + std::string(std::strerror(errno)));
  }
  return {};
}

}  // namespace quorvel
