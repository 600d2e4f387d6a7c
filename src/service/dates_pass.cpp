/*
 * Chains refresh, announcements, reminders, tray and weekly check, with both remindDates tests
 * reading one settings copy.
 */
#include "service/dates_pass.h"

#include "app/app_state.h"
#include "lifeadmin/iso_date.h"
#include "service/date_reminders.h"
#include "service/paid_bill_notices.h"
#include "service/tray_menu.h"
#include "service/weekly_notice.h"

namespace quorvel {

void run_dates_pass(AppHandle& app, const Clock& clock, RefreshOnChange& refreshes) {
  const Settings settings = app.state->current_settings();
  {
    // The inner scope frees the database before the later steps, which are given no handle to it.
    DbGuard db = app.state->lock_db();
    if (!refreshes.refresh_now(*db, clock, app.placeholders)) return;
    if (settings.remindDates) announce_paid_bills(app, *db, clock);
  }
  if (settings.remindDates) send_date_reminders(app, local_today(clock), clock);
  refresh_tray(app);
  run_weekly_check(app, settings, clock);
}

}  // namespace quorvel
