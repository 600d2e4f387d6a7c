/*
 * Answers when a path was first seen and what the index last stored about it. Loading the rows is
 * kept apart from judging them: first_seen_from touches no database, so rows read earlier can be
 * judged later with the file's actual size. Of the lookups, only file_first_seen_time stores an
 * arrival, and only when the judgement says it is new.
 */
#include "engine/inspect/file_history_rows.h"

#include "app/db/database.h"

namespace quorvel {
namespace {

Result<ArrivalRows> load_arrival_rows(const Database& db, const std::filesystem::path& path) {
  // The query below would fail on a database that has no arrivals table yet.
  if (auto created = ensure_arrivals_table(db); !created) return created.error();
  ArrivalRows rows;
  auto read = db.for_each_row(
      "SELECT size, first_seen FROM arrivals WHERE path = ?1",
      [&](const Statement& s) {
        rows.size = s.integer(0);
        rows.first_seen = s.integer(1);
      },
      path.string());
  if (!read) return read.error();
  // MAX over no matching rows still yields one row holding NULL, which becomes none. Reverted
  // moves are left out because the file is back where it was.
  read = db.for_each_row(
      "SELECT MAX(at) FROM actions WHERE src = ?1 AND reverted_at IS NULL",
      [&](const Statement& s) { rows.moved_out = s.optional_integer(0); }, path.string());
  if (!read) return read.error();
  return rows;
}

}  // namespace

FirstSeen first_seen_from(const ArrivalRows& rows, int64_t size, int64_t now) {
  // A missing arrival never equals a size, so it counts as new. A move in the same second as the
  // arrival also ends it: first seen 300 and moved at 300 or 350 gives now, while first seen 400
  // and moved at 350 keeps 400.
  if (rows.first_seen && rows.size == size && !(rows.moved_out && *rows.moved_out >= *rows.first_seen)) {
    return {*rows.first_seen, false};
  }
  return {now, true};
}

std::optional<int64_t> stored_first_seen(const Database& db, const std::filesystem::path& path, int64_t size) {
  auto rows = load_arrival_rows(db, path);
  if (!rows) return std::nullopt;
  // The 0 stands in for now and never gets out, since a new arrival is answered as none.
  const FirstSeen first = first_seen_from(*rows, size, 0);
  return first.is_new ? std::nullopt : std::optional(first.time);
}

Status store_first_seen(const Database& db, const std::filesystem::path& path, int64_t size, int64_t first_seen) {
  auto written = db.execute("INSERT OR REPLACE INTO arrivals (path, size, first_seen) VALUES (?1, ?2, ?3)",
                            path.string(), size, first_seen);
  if (!written) return written.error();
  return {};
}

Result<int64_t> file_first_seen_time(const Database& db, const std::filesystem::path& path, int64_t size, int64_t now) {
  auto rows = load_arrival_rows(db, path);
  if (!rows) return rows.error();
  const FirstSeen first = first_seen_from(*rows, size, now);
  // An arrival that still holds is not written again, so its time stays fixed however often the
  // file is looked at.
  if (first.is_new) {
    if (auto stored = store_first_seen(db, path, size, first.time); !stored) return stored.error();
  }
  return first.time;
}

Result<std::optional<CachedFileRow>> load_cached_file_row(const Database& db, const std::filesystem::path& path) {
  std::optional<CachedFileRow> row;
  auto read = db.for_each_row(
      "SELECT size, modified, hash, text FROM files WHERE path = ?1",
      [&](const Statement& s) {
        // Hash and text stay optional, so a NULL column can be told from an empty text that was
        // already read.
        row = CachedFileRow{s.integer(0), s.integer(1), s.optional_text(2), s.optional_text(3)};
      },
      path.string());
  if (!read) return read.error();
  return row;
}

StoredFileFacts load_stored_file_facts(const Database& db, const std::filesystem::path& path) {
  StoredFileFacts facts;
  // The two reads fail independently: an error in one leaves its field none and the other is still
  // filled.
  if (auto rows = load_arrival_rows(db, path)) facts.arrival = std::move(*rows);
  if (auto row = load_cached_file_row(db, path)) facts.cached = std::move(*row);
  return facts;
}

}  // namespace quorvel
