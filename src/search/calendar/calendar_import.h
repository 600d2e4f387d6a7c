// Bodies of the calendar commands: `import_calendar` reads an .ics export into context_events
// (the file is read before the database lock is taken; parsing and the one-transaction write run
// under it; "quorvel://updated" goes out after it is released), `calendar_events` lists the
// latest-starting events and `clear_calendar` forgets them all. Each takes the database lock
// itself; run on a blocking worker.
#pragma once

#include <filesystem>
#include <vector>

#include "app/app_state.h"
#include "platform/result.h"
#include "search/calendar/calendar_event.h"

namespace quorvel {

// Inserts or updates every complete one-time event of the file; writes nothing on any failure.
Result<CalendarImportResult> import_calendar(AppState& state, const std::filesystem::path& path);

// At most 100 events, the latest start first.
Result<std::vector<CalendarEvent>> calendar_events(AppState& state);

// Forgets every imported event.
Status clear_calendar_events(AppState& state);

}  // namespace quorvel
