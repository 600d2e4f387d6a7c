/*
 * Imports calendar files into the context_events table, lists what is stored and clears it. An
 * import checks size and encoding before it takes the database lock, then parses and writes all
 * events in one transaction. The update event is sent only after a successful write, once the
 * guard's scope has ended.
 */
#include "search/calendar/calendar_import.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/db/query.h"
#include "app/db/row_reader.h"
#include "app/events/events.h"
#include "platform/os_error.h"
#include "platform/unique_fd.h"
#include "search/calendar/ics_reader.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kMaxCalendarBytes = 2'000'000;
constexpr size_t kMaxEvents = 10'000;

// At most `limit` bytes of the file, or the system's message for why it cannot be read. Opened
// without blocking so that a FIFO is never waited on.
Result<std::string> read_at_most(const std::filesystem::path& path, size_t limit) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.ok()) return os_error(errno, Place::callers);
  std::string bytes(limit, '\0');
  size_t filled = 0;
  // A read may return fewer bytes than asked, so it repeats until the buffer is full or the file
  // ends. A signal that interrupts it (EINTR) is no failure.
  while (filled < limit) {
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, limit - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return os_error(errno, Place::callers);
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

// Inserts each event or updates the row with the same id, so a later event in the list replaces an
// earlier one. The one prepared statement is reset before each new set of values.
Status write_events(const Database& db, const std::vector<CalendarEvent>& events) {
  return db.transaction([&]() -> Status {
    auto stmt = db.prepare(
        "INSERT INTO context_events(id,title,starts) VALUES (?1,?2,?3) ON CONFLICT(id) DO UPDATE SET "
        "title=excluded.title,starts=excluded.starts");
    if (!stmt) return stmt.error();
    for (const auto& event : events) {
      stmt->reset();
      stmt->bind_all(event.id, event.title, event.starts);
      if (auto done = stmt->run(); !done) return done.error();
    }
    return {};
  });
}

}  // namespace

Result<CalendarImportResult> import_calendar(AppState& state, const std::filesystem::path& path) {
  // One byte more than allowed is asked for, which tells a file of exactly 2,000,000 bytes from a
  // longer one without reading the rest.
  auto bytes = read_at_most(path, kMaxCalendarBytes + 1);
  if (!bytes) return bytes.error();
  if (bytes->size() > kMaxCalendarBytes) return refusal("Calendar file is too large (maximum 2 MB)");
  // Comes after the size check because a read cut off at the limit can end inside a character.
  if (!utf8::is_valid(*bytes)) return refusal("stream did not contain valid UTF-8");

  CalendarImportResult result;
  {
    DbGuard db = state.lock_db();
    auto read = read_ics_events(*bytes);
    if (!read) return read.error();
    if (read->events.size() > kMaxEvents) return refusal("Import at most 10,000 events at a time");
    if (auto written = write_events(*db, read->events); !written) return written.error();
    // Counts events, not rows: two events sharing an id count as 2 but leave one row.
    result.imported = static_cast<int64_t>(read->events.size());
    result.skipped = read->skipped;
  }
  emit_updated_event();
  return result;
}

Result<std::vector<CalendarEvent>> calendar_events(AppState& state) {
  DbGuard db = state.lock_db();
  return query_rows<CalendarEvent>(
      *db, "SELECT id,title,starts FROM context_events ORDER BY starts DESC LIMIT 100",
      [](const Statement& row) -> Result<CalendarEvent> {
        RowReader read(row);
        // Braced initialisers run left to right, so the reads follow the column order of the
        // SELECT; keep the two in step.
        CalendarEvent event{read.text(), read.text(), read.integer()};
        if (read.error()) return *read.error();
        return event;
      });
}

Status clear_calendar_events(AppState& state) {
  DbGuard db = state.lock_db();
  return run_statement(*db, "DELETE FROM context_events");
}

}  // namespace quorvel
