#include "service/dates_pass.h"

#include "app/app_state.h"
#include "lifeadmin/iso_date.h"
#include "lifeadmin/refresh/refresh_deadlines.h"
#include "service/date_reminders.h"
#include "service/paid_bill_notices.h"
#include "service/tray_menu.h"
#include "service/weekly_notice.h"

namespace quorvel {

void run_dates_pass(AppHandle& app, const Clock& clock, TextReadings& readings) {
  const Settings settings = app.state->current_settings();
  {
    DbGuard db = app.state->lock_db();
    if (!refresh_deadlines_from_index(*db, clock, app.placeholders, readings)) return;
    if (settings.remindDates) announce_paid_bills(app, *db, clock);
  }
  if (settings.remindDates) send_date_reminders(app, local_today(clock), clock);
  refresh_tray(app);
  run_weekly_check(app, settings, clock);
}

}  // namespace quorvel
