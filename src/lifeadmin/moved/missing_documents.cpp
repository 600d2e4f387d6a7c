/*
 * Picks the deadlines whose documents have to be looked for. One query reads the rows of the date
 * window, then each row passes the disk check and the two time limits before it is stamped and
 * returned. The stamps written here are what the limits read on the next call, so a lookup changes
 * what a later unforced one returns.
 */
#include <sys/stat.h>

#include "app/db/query.h"
#include "app/db/row_reader.h"
#include "engine/inspect/file_history_rows.h"
#include "lifeadmin/iso_date.h"
#include "lifeadmin/moved/moved_documents.h"

namespace quorvel {
namespace {

constexpr int64_t kWindowDays = 60;
constexpr int64_t kLookAgainSeconds = 21'600;
constexpr int64_t kGiveUpSeconds = 2'592'000;

struct DeadlineRow {
  MissingDocument document;
  std::optional<int64_t> looked_at;
};

// The reads follow the column order of the SELECT below, and an error in one of them is picked up
// once at the end.
Result<DeadlineRow> deadline_row(const Statement& statement) {
  RowReader read(statement);
  DeadlineRow row;
  row.document.id = read.integer();
  row.document.path = read.text();
  row.document.fingerprint = read.optional_text();
  row.document.size = read.optional_integer();
  row.looked_at = read.optional_integer();
  if (read.error()) return *read.error();
  return row;
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Seconds from `then` to `now`, saturated: a stored time far off never wraps around.
int64_t seconds_since(int64_t now, int64_t then) {
  int64_t elapsed = 0;
  // With a stored time of INT64_MIN and a positive now the subtraction overflows, and the result
  // becomes INT64_MAX, a very long time ago.
  if (__builtin_sub_overflow(now, then, &elapsed)) return then > now ? INT64_MIN : INT64_MAX;
  return elapsed;
}

}  // namespace

Result<std::vector<MissingDocument>> missing_deadline_documents(const Database& db, CalendarDate today, bool force,
                                                                const Clock& clock) {
  const CalendarDate from{std::chrono::sys_days(today) - std::chrono::days(kWindowDays)};
  auto rows = query_rows<DeadlineRow>(
      db, "SELECT id, path, fingerprint, size, looked_at FROM deadlines WHERE dismissed = 0 AND date >= ?1",
      deadline_row, format_iso_date(from));
  if (!rows) return rows.error();
  const int64_t now = clock.now_unix();
  std::vector<MissingDocument> candidates;
  for (DeadlineRow& row : *rows) {
    MissingDocument& d = row.document;
    // Documents that are present leave before any stamp is written.
    if (exists(d.path)) continue;
    if (!force && row.looked_at && seconds_since(now, *row.looked_at) < kLookAgainSeconds) continue;
    std::optional<int64_t> missing_since;
    auto read = db.for_each_row(
        "SELECT missing_since FROM deadlines WHERE id = ?1",
        [&](const Statement& r) { missing_since = r.optional_integer(0); }, d.id);
    if (!read) return read.error();
    if (!force && missing_since && seconds_since(now, *missing_since) > kGiveUpSeconds) continue;
    // COALESCE keeps the first time the document was found missing, so the 30 days are not
    // restarted by later lookups.
    auto stamped = db.execute(
        "UPDATE deadlines SET looked_at = ?2, missing_since = COALESCE(missing_since, ?2) WHERE id = ?1", d.id, now);
    if (!stamped) return stamped.error();
    if (!d.size) {
      // The index may still know how large the document was, which keeps a name-only match honest.
      auto indexed = load_cached_file_row(db, d.path);
      if (!indexed) return indexed.error();
      if (*indexed) d.indexed_size = (*indexed)->size;
    }
    candidates.push_back(std::move(d));
  }
  return candidates;
}

}  // namespace quorvel
