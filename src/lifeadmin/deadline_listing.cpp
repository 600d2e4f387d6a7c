#include "lifeadmin/deadline_listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/db/query.h"
#include "app/db/row_reader.h"
#include "util/paths/file_name_text.h"

namespace quorvel {
namespace {

constexpr const char* kSelectAll =
    "SELECT id, path, kind, date, what, amount, dismissed, party, reference, details, file_name, paid_by, "
    "looks_paid_by FROM deadlines WHERE date >= ?1 AND date <= ?2 ORDER BY date";
constexpr const char* kSelectUndismissed =
    "SELECT id, path, kind, date, what, amount, dismissed, party, reference, details, file_name, paid_by, "
    "looks_paid_by FROM deadlines WHERE dismissed = 0 AND date >= ?1 AND date <= ?2 ORDER BY date";

constexpr int kDaysAhead = 366;
constexpr int32_t kUpcomingDaysBack = 60;
constexpr int64_t kSoonDays = 7;

CalendarDate add_days(CalendarDate date, int64_t days) {
  return CalendarDate{std::chrono::sys_days(date) + std::chrono::days(days)};
}

bool can_examine(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The settling (or seemingly paying) document's name; the stored text itself when it names no file.
std::string paid_by_name(const std::string& paid_by) {
  std::string name = file_name_text(paid_by);
  return name.empty() ? paid_by : name;
}

// One row as read, before its date is checked.
struct DeadlineRow {
  DatedDocument document;
  std::optional<std::string> file_name;
  int64_t dismissed = 0;
};

Result<DeadlineRow> deadline_row(const Statement& statement) {
  RowReader read(statement);
  DeadlineRow row;
  DatedDocument& d = row.document;
  d.id = read.integer();
  d.path = read.text();
  d.kind = parse_date_kind(read.text());
  d.date = read.text();
  d.what = read.text();
  d.amount = read.optional_text();
  row.dismissed = read.integer();
  d.party = read.optional_text();
  d.reference = read.optional_text();
  d.details = read.optional_text();
  row.file_name = read.optional_text();
  d.paidBy = read.optional_text();
  d.looksPaid = read.optional_text();
  if (read.error()) return *read.error();
  return row;
}

bool same_value(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a && a == b; }

// Two rows are one bill only when they are the same document, or the same issuer's with the same
// number and no two amounts: different bills due the same day each keep their row, even with the
// same amount, and two amounts asked under one number are both shown.
bool same_bill(const DatedDocument& a, const DatedDocument& b) {
  if (a.what != b.what || a.date != b.date || a.kind != b.kind) return false;
  if (a.path == b.path) return true;
  if (a.amount && b.amount && *a.amount != *b.amount) return false;
  return a.party == b.party && same_value(a.reference, b.reference);
}

}  // namespace

Result<std::vector<DatedDocument>> read_dated_rows(const Database& db, CalendarDate today, CalendarDate from,
                                                   CalendarDate to, bool include_dismissed, const Clock& clock) {
  auto rows = query_rows<DeadlineRow>(db, include_dismissed ? kSelectAll : kSelectUndismissed, deadline_row,
                                      format_iso_date(from), format_iso_date(to));
  if (!rows) return rows.error();
  std::vector<DatedDocument> list;
  for (DeadlineRow& row : *rows) {
    DatedDocument& d = row.document;
    if (d.paidBy) d.paidBy = paid_by_name(*d.paidBy);
    if (d.looksPaid) d.looksPaid = paid_by_name(*d.looksPaid);
    const auto date = parse_iso_date(d.date);
    if (!date) continue;
    if (!can_examine(d.path)) {
      // Only a row not yet marked is written: a listing that finds nothing new writes nothing.
      auto stamped = db.execute("UPDATE deadlines SET missing_since = ?2 WHERE id = ?1 AND missing_since IS NULL",
                                d.id, clock.now_unix());
      if (!stamped) return stamped.error();
      d.missing = true;
    }
    d.name = row.file_name ? *row.file_name : file_name_text(d.path);
    d.daysLeft = days_between(today, *date);
    d.done = row.dismissed != 0;
    list.push_back(std::move(d));
  }
  return list;
}

Result<std::vector<DatedDocument>> read_dated_documents(const Database& db, CalendarDate today, CalendarDate from,
                                                        CalendarDate to, bool include_dismissed, const Clock& clock) {
  auto list = read_dated_rows(db, today, from, to, include_dismissed, clock);
  if (!list) return list;
  // Rows come in date order and one bill's rows share their date: a row is compared with the kept
  // rows of its day only.
  std::vector<DatedDocument> merged;
  size_t day_start = 0;
  for (DatedDocument& d : *list) {
    if (!merged.empty() && merged.back().date != d.date) day_start = merged.size();
    const auto kept = merged.begin() + static_cast<ptrdiff_t>(day_start);
    if (std::none_of(kept, merged.end(), [&](const DatedDocument& other) { return same_bill(other, d); })) {
      merged.push_back(std::move(d));
    }
  }
  return merged;
}

Result<std::vector<DatedDocument>> list_deadlines_near_today(const Database& db, CalendarDate today,
                                                             int32_t days_back, const Clock& clock) {
  return read_dated_documents(db, today, add_days(today, -int64_t{days_back}), add_days(today, kDaysAhead), false,
                              clock);
}

Result<std::vector<DatedDocument>> list_deadline_rows_near_today(const Database& db, CalendarDate today,
                                                                 int32_t days_back, const Clock& clock) {
  return read_dated_rows(db, today, add_days(today, -int64_t{days_back}), add_days(today, kDaysAhead), false, clock);
}

Result<UpcomingDeadlines> upcoming_deadlines(const Database& db, CalendarDate today, const Clock& clock) {
  auto list = list_deadlines_near_today(db, today, kUpcomingDaysBack, clock);
  if (!list) return list.error();
  UpcomingDeadlines upcoming;
  size_t position = 0;
  while (auto overdue = next_overdue_bill_or_renewal(*list, position)) upcoming.overdue.push_back(std::move(*overdue));
  for (DatedDocument& d : *list) {
    if (d.daysLeft >= 0 && d.daysLeft <= kSoonDays) upcoming.soon.push_back(std::move(d));
  }
  return upcoming;
}

std::optional<DatedDocument> next_overdue_bill_or_renewal(const std::vector<DatedDocument>& list, size_t& position) {
  while (position < list.size()) {
    const DatedDocument& d = list[position++];
    if (d.daysLeft < 0 && (d.kind == DateKind::renewal || d.kind == DateKind::due)) return d;
  }
  return std::nullopt;
}

}  // namespace quorvel
