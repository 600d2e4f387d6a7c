// The state of the whole application in one record, for the page's get_status (asked on every
// update and focus, so it only counts and never changes anything). Takes a settings copy, then
// holds the database lock for the whole body, the folder listings included.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "app/app_state.h"
#include "platform/result.h"
#include "platform/clock.h"

namespace quorvel {

// {onboarded, paused, mode, watched, organizedToday, organizedTotal, pendingReview, pendingCleanup,
// reclaimableBytes, lastScan, recent, datesOverdue, datesSoon, settingsReset}: settingsReset is the
// sentence naming the settings put back to their defaults at start, null once the user saved them. Database errors of the counts and
// of the recent moves fail it; a failed lookup of dated documents only zeroes the two date counts.
Result<nlohmann::ordered_json> app_status(AppState& state, const Clock& clock);

}  // namespace quorvel
