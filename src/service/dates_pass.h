// The dated-documents pass the background loop runs twice an hour: bills, renewals and other
// dates are refreshed from the indexed texts under the database lock, then the tray is rebuilt.
// Runs on the loop's thread; takes the database lock itself.
#pragma once

#include "app/app_handle.h"
#include "platform/clock.h"

namespace quorvel {

// A failed refresh is dropped and ends the pass (the tray is still rebuilt).
void run_dates_pass(AppHandle& app, const Clock& clock);

}  // namespace quorvel
