#include "engine/inspect/file_history_rows.h"

#include "app/db/database.h"

namespace quorvel {

Result<int64_t> file_first_seen_time(const Database& db, const std::filesystem::path& path, int64_t size, int64_t now) {
  if (auto created = ensure_arrivals_table(db); !created) return created.error();
  std::optional<std::pair<int64_t, int64_t>> stored;  // (size, first_seen)
  auto read = db.for_each_row(
      "SELECT size, first_seen FROM arrivals WHERE path = ?1",
      [&](const Statement& s) { stored = std::make_pair(s.integer(0), s.integer(1)); }, path.string());
  if (!read) return read.error();
  std::optional<int64_t> moved_out;
  read = db.for_each_row(
      "SELECT MAX(at) FROM actions WHERE src = ?1 AND reverted_at IS NULL",
      [&](const Statement& s) { moved_out = s.optional_integer(0); }, path.string());
  if (!read) return read.error();
  if (stored && stored->first == size && !(moved_out && *moved_out >= stored->second)) return stored->second;
  auto written = db.execute("INSERT OR REPLACE INTO arrivals (path, size, first_seen) VALUES (?1, ?2, ?3)",
                            path.string(), size, now);
  if (!written) return written.error();
  return now;
}

Result<std::optional<CachedFileRow>> load_cached_file_row(const Database& db, const std::filesystem::path& path) {
  std::optional<CachedFileRow> row;
  auto read = db.for_each_row(
      "SELECT size, modified, hash, text FROM files WHERE path = ?1",
      [&](const Statement& s) {
        row = CachedFileRow{s.integer(0), s.integer(1), s.optional_text(2), s.optional_text(3)};
      },
      path.string());
  if (!read) return read.error();
  return row;
}

}  // namespace quorvel
