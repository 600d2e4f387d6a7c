// Which database file the write-ahead log beside it was written for. SQLite finds "<db>-wal" and
// "<db>-shm" by the database's path alone, so when a program is killed after another file was
// renamed over its database (a backup restored), or a backup is restored while it is not running,
// the next open would read the old file's log into the new one as if its pages were the new
// file's. The file a connection opened is named in "<db>-wal-owner"; before the next open a log
// written for another file is set aside, kept whole, and never replayed. Any thread; no lock.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/result.h"

namespace quorvel {

// Before the database at `path` is opened: when "<path>-wal-owner" names another file than the one
// at `path` now, renames its log to "<stem> (log of a replaced database).db-wal" (or the next free
// name) and removes its index; answers where the log is kept (none when nothing was set aside).
// Fails, the log left where it is, when it cannot be kept: the database is then not opened.
Result<std::optional<std::filesystem::path>> set_aside_foreign_log(const std::filesystem::path& path);

// Once it is open: names the file at `path` as its log's owner.
void record_log_owner(const std::filesystem::path& path);

}  // namespace quorvel
