// What is left of a database file replaced while a connection had it open (a backup restored by
// renaming a copy over it). The opened file is unlinked and lives only as long as the connection:
// its content is copied out beside the new file, so nothing it recorded is lost; and its write-ahead
// log and shared-memory index, still named after the path, are removed, so the new file is never
// opened with another file's log (SQLite would read the old pages as the new file's). Called by the
// thread that holds the connection, never inside a transaction.
#pragma once

#include <sqlite3.h>

#include <sys/types.h>

#include <filesystem>
#include <optional>

#include "platform/result.h"

namespace quorvel {

// The device and inode of a file.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Of the file at `path` now (links followed); none when there is none.
std::optional<FileIdentity> identity_at(const std::filesystem::path& path);

// The files a connection opened: the database and, in write-ahead-log mode, its log and index.
struct OpenedFiles {
  FileIdentity database;
  std::optional<FileIdentity> log;
  std::optional<FileIdentity> index;
};

// Of the database at `path` and its log files, as they are now; none without the database file.
std::optional<OpenedFiles> opened_files_at(const std::filesystem::path& path);

// Copies everything the connection reads (its file and its log) into "<stem> (in use until
// replaced).db" beside `path` (or its next free name), written whole under a hidden name first, and
// answers the kept file. Fails with SQLite's or the file system's message, nothing left behind.
Result<std::filesystem::path> keep_replaced_database(sqlite3* db, const std::filesystem::path& path);

// Removes "<path>-wal" and "<path>-shm" when they are still the files the connection opened; a log
// that came with the new file is left to it.
void remove_opened_log_files(const std::filesystem::path& path, const OpenedFiles& opened);

}  // namespace quorvel
