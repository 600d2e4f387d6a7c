// Reading the one-time events out of an iCalendar export (the subset the calendar import needs):
// unfolded lines, VEVENT blocks with UID, SUMMARY and DTSTART, nested components ignored, and
// recurring, cancelled or zoned events counted as skipped. Pure; safe from any thread.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "search/calendar/calendar_event.h"

namespace quorvel {

struct IcsEvents {
  std::vector<CalendarEvent> events;  // complete events in file order
  int64_t skipped = 0;
};

// The events of a UTF-8 text; fails with "Choose a valid .ics calendar export" without the
// VCALENDAR lines and with "Calendar contains an incomplete event" when the text ends inside one.
Result<IcsEvents> read_ics_events(std::string_view text);

// The summary value unescaped: "\n" or "\N" gives a space, a backslash before any other character
// gives that character, a backslash at the very end stays.
std::string unescape_ics_text(std::string_view value);

}  // namespace quorvel
