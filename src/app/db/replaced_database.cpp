/*
 * Saves what a connection still sees of a database replaced on disk, and removes the log files
 * that belonged to it. The copy is read through the live connection, because the path may by then
 * name another file. opened_files_at has to run while the path still names the files the
 * connection opened, since remove_opened_log_files later trusts those identities to decide what to
 * delete.
 */
#include "app/db/replaced_database.h"

#include <sys/stat.h>

#include <string>
#include <system_error>

#include "util/paths/rename_to_free_name.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

fs::path with_suffix(const fs::path& path, const char* suffix) { return fs::path(path.native() + suffix); }

// Copies the connection's database into `into` with SQLite's online backup, which reads the pages
// as the connection sees them, its log's included.
Status copy_database(sqlite3* db, const fs::path& into) {
  sqlite3* copy = nullptr;
  int rc = sqlite3_open_v2(into.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
    if (backup) {
      (void)sqlite3_backup_step(backup, -1);
      rc = sqlite3_backup_finish(backup);
    } else {
      rc = sqlite3_errcode(copy);
    }
  }
  // The message is copied before the close because it belongs to the handle. Without a handle, the
  // text comes from the code alone.
  std::string message = rc == SQLITE_OK ? "" : (copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc));
  // SQLite usually hands out a handle even when the open failed, so it is closed on that path too;
  // closing null does nothing.
  sqlite3_close_v2(copy);
  if (rc != SQLITE_OK) return fail(message);
  return {};
}

}  // namespace

std::optional<FileIdentity> identity_at(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

std::optional<OpenedFiles> opened_files_at(const fs::path& path) {
  const auto database = identity_at(path);
  if (!database) return std::nullopt;
  return OpenedFiles{*database, identity_at(with_suffix(path, "-wal")), identity_at(with_suffix(path, "-shm"))};
}

Result<fs::path> keep_replaced_database(sqlite3* db, const fs::path& path) {
  // In the same directory as the final name, so the rename does not cross file systems.
  const fs::path part = path.parent_path() / ("." + path.filename().native() + ".kept");
  std::error_code ignored;
  fs::remove(part, ignored);  // a copy a kill cut short
  auto kept = [&]() -> Result<fs::path> {
    if (auto copied = copy_database(db, part); !copied) return copied.error();
    const std::string name = path.stem().native() + " (in use until replaced)" + path.extension().native();
    return rename_to_free_name(part, path.parent_path() / name);
  }();
  if (!kept) fs::remove(part, ignored);
  return kept;
}

void remove_opened_log_files(const fs::path& path, const OpenedFiles& opened) {
  for (const auto& [suffix, identity] : {std::pair{"-wal", opened.log}, std::pair{"-shm", opened.index}}) {
    const fs::path file = with_suffix(path, suffix);
    std::error_code ignored;
    // Where no log or index was noted at the open, whatever is there now is left alone.
    if (identity && identity_at(file) == identity) fs::remove(file, ignored);
  }
}

}  // namespace quorvel
