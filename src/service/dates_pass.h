// The dated-documents pass the background loop runs twice an hour: bills, renewals and other
// dates are refreshed from the indexed texts, settled bills are announced and the reminders due
// are sent (when the user wants date reminders), the tray is rebuilt, and once a week the weekly
// summary goes out. Runs on the loop's thread; takes a settings copy, then the database lock.
#pragma once

#include "app/app_handle.h"
#include "lifeadmin/refresh/refresh_on_change.h"
#include "platform/clock.h"

namespace quorvel {

// A failed refresh is dropped and ends the pass. `refreshes` is the process's one, which the
// `life_admin` command shares.
void run_dates_pass(AppHandle& app, const Clock& clock, RefreshOnChange& refreshes);

}  // namespace quorvel
