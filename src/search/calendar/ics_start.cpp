/*
 * Turns the written start of an event into Unix seconds. A trailing Z leads to plain UTC
 * arithmetic, while a value without it goes through the local time zone. Both paths share one
 * parser of fixed-width fields, and a field that fails its check ends the parse with no value.
 */
#include "search/calendar/ics_start.h"

#include <charconv>
#include <ctime>

#include "search/search/local_dates.h"

namespace quorvel {
namespace {

struct WallTime {
  CalendarDate date;
  LocalTime time;
};

// The caller makes sure that at + width stays within the text. Digits are checked first because
// from_chars would take a minus sign, so "-1" would pass as a number.
std::optional<int> digits(std::string_view text, size_t at, size_t width) {
  int value = 0;
  const char* first = text.data() + at;
  const char* last = first + width;
  for (const char* c = first; c != last; ++c) {
    if (*c < '0' || *c > '9') return std::nullopt;
  }
  if (std::from_chars(first, last, value).ptr != last) return std::nullopt;
  return value;
}

std::optional<CalendarDate> date_part(std::string_view text) {
  const auto year = digits(text, 0, 4);
  const auto month = digits(text, 4, 2);
  const auto day = digits(text, 6, 2);
  if (!year || !month || !day) return std::nullopt;
  const CalendarDate date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                          std::chrono::day(static_cast<unsigned>(*day))};
  // Refuses days that no month has, such as 20240230, and month 13.
  if (!date.ok()) return std::nullopt;
  return date;
}

// "YYYYMMDD" or "YYYYMMDDTHHMMSS", each field a fixed number of ASCII digits.
std::optional<WallTime> wall_time(std::string_view text) {
  // Must come before the field reads, which use fixed offsets without checking bounds.
  if (text.size() != 8 && text.size() != 15) return std::nullopt;
  const auto date = date_part(text);
  if (!date) return std::nullopt;
  if (text.size() == 8) return WallTime{*date, LocalTime{}};
  if (text[8] != 'T') return std::nullopt;
  const auto hour = digits(text, 9, 2);
  const auto minute = digits(text, 11, 2);
  const auto second = digits(text, 13, 2);
  if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  return WallTime{*date, LocalTime{*hour, *minute, *second}};
}

int64_t utc_seconds(const WallTime& wall) {
  const auto day = std::chrono::sys_days(wall.date).time_since_epoch().count();
  // For example, 1970-01-02 00:01:05 gives 86400 + 60 + 5 = 86465.
  return static_cast<int64_t>(day) * 86'400 + wall.time.hour * 3'600 + wall.time.minute * 60 + wall.time.second;
}

}  // namespace

std::optional<int64_t> parse_ics_start(std::string_view value) {
  if (value.ends_with('Z')) {
    const auto wall = wall_time(value.substr(0, value.size() - 1));
    // Length 16 refuses "20240105Z", whose eight digits wall_time accepts as a date.
    if (!wall || value.size() != 16) return std::nullopt;
    return utc_seconds(*wall);
  }
  const auto wall = wall_time(value);
  if (!wall) return std::nullopt;
  const auto instants = local_instants(wall->date, wall->time);
  if (instants.size() != 1) return std::nullopt;
  return instants.front();
}

}  // namespace quorvel
