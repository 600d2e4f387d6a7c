/*
 * Keeps a write-ahead log from being read into a database file it was not written for. After an
 * open, record_log_owner stores a line identifying the file; before the next open,
 * set_aside_foreign_log compares that line with the file now at the path and moves the log away
 * when they differ. Both depend on the same line format, so changing it would make owners recorded
 * earlier look foreign.
 */
#include "app/db/log_owner.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "app/log/app_log.h"
#include "util/paths/rename_to_free_name.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

fs::path with_suffix(const fs::path& path, const char* suffix) { return fs::path(path.native() + suffix); }

// The file at `path` as one line: device, inode and, where the file system keeps it, birth time
// (an inode number freed by a deleted file can be given to a later one); empty when there is none.
std::string file_identity(const fs::path& path) {
  struct statx info {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_INO | STATX_BTIME, &info) != 0) return {};
  // A file system may not supply the birth time that was asked for, and the mask tells whether it
  // did. Without it the line ends in "0.0".
  const bool born = (info.stx_mask & STATX_BTIME) != 0;
  return fmt::format("{}:{} {} {}.{}", info.stx_dev_major, info.stx_dev_minor, info.stx_ino,
                     born ? info.stx_btime.tv_sec : 0, born ? info.stx_btime.tv_nsec : 0);
}

std::optional<std::string> kept_owner(const fs::path& path) {
  std::ifstream in(with_suffix(path, "-wal-owner"));
  std::string line;
  if (!in || !std::getline(in, line) || line.empty()) return std::nullopt;
  return line;
}

}  // namespace

Result<std::optional<fs::path>> set_aside_foreign_log(const fs::path& path) {
  const auto owner = kept_owner(path);
  // With no recorded owner nothing is moved. When no file is at the path its identity is empty,
  // which matches no owner, so a leftover log is still set aside.
  if (!owner || *owner == file_identity(path)) return std::optional<fs::path>{};
  const fs::path log = with_suffix(path, "-wal");
  std::error_code ignored;
  if (fs::exists(log, ignored)) {
    const std::string name = path.stem().native() + " (log of a replaced database)" + path.extension().native() + "-wal";
    auto kept = rename_to_free_name(log, path.parent_path() / name);
    if (!kept) {
      return fail(fmt::format("Quorvel's database at {} has beside it a log written for another file, which could not "
                              "be set aside: {}. Nothing was changed.",
                              path.string(), kept.error().message));
    }
    write_app_log(fmt::format("the log beside {} was written for a file that was replaced; it is kept in {}",
                              path.string(), kept->string()));
    fs::remove(with_suffix(path, "-shm"), ignored);
    return std::optional<fs::path>(*kept);
  }
  // Even without a log, a leftover index describes the other file's log and must not meet the new
  // database.
  fs::remove(with_suffix(path, "-shm"), ignored);
  return std::optional<fs::path>{};
}

void record_log_owner(const fs::path& path) {
  const std::string identity = file_identity(path);
  if (identity.empty() || kept_owner(path) == identity) return;
  const fs::path owner = with_suffix(path, "-wal-owner");
  const fs::path part = with_suffix(path, "-wal-owner.part");
  {
    std::ofstream out(part, std::ios::trunc);
    out << identity << '\n';
    // A failed write stops before the rename, so a cut-off line never replaces the owner recorded
    // earlier.
    if (!out.flush()) return;
  }
  std::error_code ignored;
  fs::rename(part, owner, ignored);
}

}  // namespace quorvel
