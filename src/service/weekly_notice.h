// The weekly summary notice of the dated-documents pass: once every 604,800 s ("last_weekly"),
// for a user who wants move notices, what the week organised, set aside and has coming up. The
// first check only starts the clock. Runs on the background loop's thread; takes the database
// lock itself, after the caller's settings copy.
#pragma once

#include <optional>

#include "app/app_handle.h"
#include "app/settings/settings.h"
#include "lifeadmin/week_summary.h"
#include "platform/clock.h"
#include "service/notices.h"

namespace quorvel {

// "Your week with Quorvel"; none for a week with nothing organised, set aside or coming up.
std::optional<Notice> weekly_summary_notice(const WeekSummary& week);

void run_weekly_check(AppHandle& app, const Settings& settings, const Clock& clock);

}  // namespace quorvel
