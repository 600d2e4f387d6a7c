// Reading the `deadlines` table back as dated documents with their days left: a window of dates,
// the window around today, and the overdue and soon lists of the tray and the status. Listing
// stamps `missing_since` on rows whose document cannot be found. The caller holds the database
// lock for the whole call; database errors come back unchanged and no partial list.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "lifeadmin/dated_document.h"
#include "lifeadmin/iso_date.h"
#include "platform/clock.h"

namespace quorvel {

// Rows dated from `from` to `to` inclusive, in date order (dismissed ones only when asked), days
// left counted from today. Rows whose date does not read as a date are left out.
Result<std::vector<DatedDocument>> read_dated_rows(const Database& db, CalendarDate today, CalendarDate from,
                                                   CalendarDate to, bool include_dismissed, const Clock& clock);

// read_dated_rows with a record dropped when it is the same bill as the one before it: same what,
// date and kind, and the same path, or the same party with the same reference or amount. Bills of
// different issuers, or with different numbers, are never merged.
Result<std::vector<DatedDocument>> read_dated_documents(const Database& db, CalendarDate today, CalendarDate from,
                                                        CalendarDate to, bool include_dismissed,
                                                        const Clock& clock);

// Undismissed records (read_dated_documents) dated from today minus days_back up to today plus
// 366 days.
Result<std::vector<DatedDocument>> list_deadlines_near_today(const Database& db, CalendarDate today,
                                                             int32_t days_back, const Clock& clock);

// The same window, every row (read_dated_rows): each row is reminded of on its own.
Result<std::vector<DatedDocument>> list_deadline_rows_near_today(const Database& db, CalendarDate today,
                                                                 int32_t days_back, const Clock& clock);

struct UpcomingDeadlines {
  std::vector<DatedDocument> overdue;  // bills and renewals whose date has passed
  std::vector<DatedDocument> soon;     // anything due from today to 7 days ahead
};

// The overdue and soon lists over the undismissed rows from 60 days back.
Result<UpcomingDeadlines> upcoming_deadlines(const Database& db, CalendarDate today,
                                             const Clock& clock);

// From `position`, the next record whose date has passed and whose kind is renewal or due (a
// copy), with position moved past it; none when the list is exhausted.
std::optional<DatedDocument> next_overdue_bill_or_renewal(const std::vector<DatedDocument>& list, size_t& position);

}  // namespace quorvel
