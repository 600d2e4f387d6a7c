// Start times of calendar events as iCalendar writes them: "20240105T100000Z" (UTC),
// "20240105T100000" (local time without a zone) or "20240105" (an all-day date, local midnight).
// Used by the calendar import; pure apart from reading the time zone; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

// Unix seconds of the start; none when the value is not one of the three forms, names no
// calendar day or time, or is a local time the clocks skip or repeat.
std::optional<int64_t> parse_ics_start(std::string_view value);

}  // namespace quorvel
