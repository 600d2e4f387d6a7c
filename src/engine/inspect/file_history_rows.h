// What the database already knows about a path: when it first arrived (table `arrivals`) and the
// index row of an unchanged file, whose text and hash need not be read again.
// Callers hold the database lock.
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

// The stored first-seen time while the file kept its size and was not moved away since; else now,
// which is stored as the new first-seen time.
Result<int64_t> file_first_seen_time(const Database& db, const std::filesystem::path& path, int64_t size, int64_t now);

// The index row of the path, or none.
Result<std::optional<CachedFileRow>> load_cached_file_row(const Database& db, const std::filesystem::path& path);

}  // namespace quorvel
