// What the database already knows about a path: when it first arrived (table `arrivals`) and the
// index row of an unchanged file, whose text and hash need not be read again. The organise run
// reads these for every item before its workers inspect them, so inspection itself never touches
// the database. Callers hold the database lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

struct CachedFileRow {
  int64_t size = 0;
  int64_t modified = 0;
  std::optional<std::string> hash;
  std::optional<std::string> text;
};

// The rows that decide a path's first-seen time.
struct ArrivalRows {
  std::optional<int64_t> size;        // of the stored arrival; none without one
  std::optional<int64_t> first_seen;
  std::optional<int64_t> moved_out;   // the last unreverted move out of the path
};

// What inspection asks the database about one path. A part that could not be read is none.
struct StoredFileFacts {
  std::optional<ArrivalRows> arrival;
  std::optional<CachedFileRow> cached;  // also none when the path has no row
};

struct FirstSeen {
  int64_t time = 0;
  bool is_new = false;  // `time` is now and must be stored as the new first-seen time
};

// The stored first-seen time while the file kept its size and was not moved away since; else now,
// which is stored as the new first-seen time.
Result<int64_t> file_first_seen_time(const Database& db, const std::filesystem::path& path, int64_t size, int64_t now);

// file_first_seen_time's answer from rows already read, without storing anything.
FirstSeen first_seen_from(const ArrivalRows& rows, int64_t size, int64_t now);

// The stored first-seen time while it still holds for the file at `size`, without storing
// anything; none when there is none or it cannot be read.
std::optional<int64_t> stored_first_seen(const Database& db, const std::filesystem::path& path, int64_t size);

// Stores `first_seen` as the path's arrival at `size`.
Status store_first_seen(const Database& db, const std::filesystem::path& path, int64_t size, int64_t first_seen);

// The index row of the path, or none.
Result<std::optional<CachedFileRow>> load_cached_file_row(const Database& db, const std::filesystem::path& path);

// Both, each dropped on a database error.
StoredFileFacts load_stored_file_facts(const Database& db, const std::filesystem::path& path);

}  // namespace quorvel
