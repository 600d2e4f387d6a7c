// The reminders of the dated-documents pass: each date near today earns a mark (30, 7, 1 or 0
// days before; -1 and -7 for overdue bills and renewals), a mark is sent once and recorded in the
// row's `reminded` column with the day it was sent for ("7@2027-01-10,"), and a nearer mark already
// sent covers a farther one. Runs on the background loop's thread, taking the database lock itself.
#pragma once

#include <optional>
#include <string_view>

#include "app/app_handle.h"
#include "lifeadmin/dated_document.h"
#include "lifeadmin/iso_date.h"
#include "platform/clock.h"
#include "service/notices.h"

namespace quorvel {

// The mark a date has earned with `days_left`; none beyond 30 days or for a passed expiry or warranty.
std::optional<int> reminder_mark(int64_t days_left, DateKind kind);

// True when `reminded` ("30@2027-01-01,7@2027-01-24,") already covers the mark: a negative mark
// only itself, any other any recorded mark from 0 up to it. A mark sent for a day after today (a
// clock that ran ahead) covers nothing; a mark without its day covers as any other.
bool mark_covered(int mark, std::string_view reminded, CalendarDate today);

// The date's phrase (and amount) over what clicking it shows.
Notice reminder_notice(const DatedDocument& document);

// Sends the reminders due today for the undismissed dates from 13 days back. They are gathered
// under the database lock, then handed over one at a time with the lock let go (the service is
// waited for; where none runs they are logged), and each is marked under the lock once handed
// over, so a kill never leaves a mark without its notice; a row dismissed, paid, dated anew or
// deleted meanwhile is not marked. A failed read or write, or a service that does not answer,
// ends the pass; what was marked stays. The caller holds no database lock.
void send_date_reminders(AppHandle& app, CalendarDate today, const Clock& clock, NotificationBounds bounds = {});

}  // namespace quorvel
