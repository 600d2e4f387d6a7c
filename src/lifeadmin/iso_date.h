// Calendar dates as the dated documents store them ('YYYY-MM-DD') and today's local date, for the
// deadline listing and the summaries built on it. Pure apart from reading the clock and the
// process's time zone; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "understand/words/dates.h"

namespace quorvel {

// Today in the machine's local time zone.
CalendarDate local_today(const Clock& clock);

// 'YYYY-MM-DD', the year padded to four digits.
std::string format_iso_date(CalendarDate date);

// The date written 'YYYY-MM-DD' (four, two and two digits) when the calendar has that day.
std::optional<CalendarDate> parse_iso_date(std::string_view text);

// Whole calendar days from `from` to `to`; negative when `to` comes first.
int64_t days_between(CalendarDate from, CalendarDate to);

}  // namespace quorvel
