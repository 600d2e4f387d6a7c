// Local calendar dates turned into instants and labels for the search window and the calendar
// import: midnights and wall times in the process's time zone (TZ), probed so that a time the
// clocks skip or repeat is recognised, and the English month names of the labels (never the C
// library's locale). Pure apart from reading the time zone; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "understand/words/dates.h"

namespace quorvel {

// A local wall-clock time of one day.
struct LocalTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Every instant whose local time reads exactly this date and time, earliest first: one in the
// normal case, none in a gap of a daylight-saving change, two in a repeated hour.
std::vector<int64_t> local_instants(CalendarDate date, LocalTime time);

// Unix seconds of 00:00:00 local time on the date: the earlier instant when midnight occurs twice,
// 0 when it does not occur.
int64_t local_midnight_timestamp(CalendarDate date);

// The 1st of the month.
CalendarDate first_of_month(int year, unsigned month);

// "March 2024": the full English month name and the year.
std::string month_year_label(CalendarDate date);

// "05 Jan 2024 10:00" in local time; empty when the instant cannot be shown as a local date.
std::string local_day_time_label(int64_t unix_seconds);

}  // namespace quorvel
