#include "understand/ocr/ocr_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include <fmt/format.h>

#include "platform/unique_fd.h"
#include "understand/ocr/ocr_tool_bytes.h"
#include "util/content_hash.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// An absolute path from the environment variable `name`; XDG says relative ones are to be ignored.
std::optional<fs::path> absolute_env(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

// Opens `folder`, creating it 0700 when missing; only a real folder owned by `owner` is accepted,
// and one that others could enter is closed to them first.
UniqueFd open_private_folder(const fs::path& folder, uid_t owner) {
  std::error_code ignored;
  fs::create_directories(folder.parent_path(), ignored);
  mkdir(folder.c_str(), 0700);
  UniqueFd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (!dir.ok() || fstat(dir.get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != owner) return UniqueFd();
  if ((st.st_mode & 0077) != 0 && fchmod(dir.get(), 0700) != 0) return UniqueFd();
  return dir;
}

bool read_exactly(int fd, std::string& into, std::size_t size) {
  into.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, into.data() + done, size - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  char extra;
  return read(fd, &extra, 1) == 0;
}

// True when `name` in `dir` is `owner`'s regular file, writable by nobody else, holding exactly
// `tool` (the same bytes, hence the same digest as its name says).
bool holds_tool(int dir, const std::string& name, std::string_view tool, uid_t owner) {
  UniqueFd file(openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (!file.ok() || fstat(file.get(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) || st.st_uid != owner || (st.st_mode & 0022) != 0 || (st.st_mode & S_IXUSR) == 0) {
    return false;
  }
  if (static_cast<std::size_t>(st.st_size) != tool.size()) return false;
  std::string content;
  return read_exactly(file.get(), content, tool.size()) && content == tool;
}

// Writes `tool` under a fresh staging name (created exclusively) and renames it over `name`.
bool write_tool(int dir, const std::string& name, std::string_view tool) {
  const std::string staging = fmt::format("{}.partial-{:08x}", name, std::random_device{}());
  UniqueFd file(openat(dir, staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
  if (!file.ok()) return false;
  const bool written = write_all(file.get(), tool) && fchmod(file.get(), 0700) == 0;
  file.reset();
  if (written && renameat(dir, staging.c_str(), dir, name.c_str()) == 0) return true;
  unlinkat(dir, staging.c_str(), 0);
  return false;
}

}  // namespace

std::string ocr_install_name(std::string_view tool) {
  return fmt::format("quorvel-ocr-{}-{}", tool.size(), blake3_hex(tool).substr(0, 12));
}

std::optional<fs::path> ocr_install_folder() {
  if (auto runtime = absolute_env("XDG_RUNTIME_DIR")) return *runtime / "quorvel";
  if (auto data = absolute_env("XDG_DATA_HOME")) return *data / "com.quorvel.app";
  if (auto home = absolute_env("HOME")) return *home / ".local/share/com.quorvel.app";
  return std::nullopt;
}

std::optional<fs::path> install_ocr_tool(const fs::path& folder, std::string_view tool, uid_t owner) {
  const UniqueFd dir = open_private_folder(folder, owner);
  if (!dir.ok()) return std::nullopt;
  const std::string name = ocr_install_name(tool);
  if (!holds_tool(dir.get(), name, tool, owner) && !write_tool(dir.get(), name, tool)) return std::nullopt;
  return folder / name;
}

std::optional<fs::path> install_ocr_helper() {
  const auto folder = ocr_install_folder();
  if (!folder) return std::nullopt;
  return install_ocr_tool(*folder, embedded_ocr_tool(), geteuid());
}

}  // namespace quorvel
