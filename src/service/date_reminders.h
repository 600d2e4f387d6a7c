// The reminders of the dated-documents pass: each date near today earns a mark (30, 7, 1 or 0
// days before; -1 and -7 for overdue bills and renewals), a mark is sent once and recorded in the
// row's `reminded` column, and a nearer mark already sent covers a farther one. Runs on the
// background loop's thread; the caller holds the database lock.
#pragma once

#include <optional>
#include <string_view>

#include "app/app_handle.h"
#include "app/db/sqlite.h"
#include "lifeadmin/dated_document.h"
#include "lifeadmin/iso_date.h"
#include "platform/clock.h"
#include "service/notices.h"

namespace quorvel {

// The mark a date has earned with `days_left`; none beyond 30 days or for a passed expiry or warranty.
std::optional<int> reminder_mark(int64_t days_left, DateKind kind);

// True when `reminded` ("30,7,") already covers the mark: a negative mark only itself, any other
// any recorded mark from 0 up to it.
bool mark_covered(int mark, std::string_view reminded);

// The date's phrase (and amount) over what clicking it shows.
Notice reminder_notice(const DatedDocument& document);

// Records and sends the reminders due today for the undismissed dates from 13 days back. A failed
// read or write sends none; marks recorded before it stay.
void send_date_reminders(AppHandle& app, const Database& db, CalendarDate today, const Clock& clock);

}  // namespace quorvel
