/*
 * Dates and wall times become Unix seconds by filling a tm, letting mktime apply the process's
 * time zone and checking that the fields came back unchanged. Midnights take the front of that
 * sorted result. The labels go the other way, from a date or an instant to English text built from
 * the month tables.
 */
#include "search/search/local_dates.h"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

#include "search/search/english_months.h"

namespace quorvel {
namespace {

// tm counts years from 1900 and months from 0, so 5 March 2024 becomes 124, 2 and 5.
std::tm fields_of(CalendarDate date, LocalTime time) {
  std::tm fields{};
  fields.tm_year = static_cast<int>(date.year()) - 1900;
  fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  fields.tm_hour = time.hour;
  fields.tm_min = time.minute;
  fields.tm_sec = time.second;
  return fields;
}

// Leaves out tm_isdst and the weekday fields, which mktime may change although the time has not
// moved.
bool same_wall_time(const std::tm& a, const std::tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
         a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

}  // namespace

std::vector<int64_t> local_instants(CalendarDate date, LocalTime time) {
  std::vector<int64_t> instants;
  // mktime would turn 31 February into a day in March, so an impossible date stops here.
  if (!date.ok()) return instants;
  const std::tm wanted = fields_of(date, time);
  // mktime reads the fields as standard time, then as daylight time; a reading counts only when
  // it normalises back to the same wall time (a skipped time moves, a repeated one does not).
  for (int dst : {0, 1}) {
    // mktime rewrites its argument, so each reading starts from a fresh copy.
    std::tm probe = wanted;
    probe.tm_isdst = dst;
    const std::time_t instant = std::mktime(&probe);
    if (!same_wall_time(probe, wanted)) continue;
    if (std::find(instants.begin(), instants.end(), instant) == instants.end()) instants.push_back(instant);
  }
  // The daylight reading is probed second but is normally the earlier one, and
  // local_midnight_timestamp relies on the front.
  std::sort(instants.begin(), instants.end());
  return instants;
}

int64_t local_midnight_timestamp(CalendarDate date) {
  const auto instants = local_instants(date, LocalTime{});
  return instants.empty() ? 0 : instants.front();
}

CalendarDate first_of_month(int year, unsigned month) {
  return CalendarDate{std::chrono::year(year), std::chrono::month(month), std::chrono::day(1)};
}

std::string month_year_label(CalendarDate date) {
  return fmt::format("{} {}", kEnglishMonthNames[static_cast<unsigned>(date.month()) - 1],
                     static_cast<int>(date.year()));
}

std::string local_day_time_label(int64_t unix_seconds) {
  const std::time_t instant = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  if (localtime_r(&instant, &local) == nullptr) return {};
  return fmt::format("{:02} {} {} {:02}:{:02}", local.tm_mday, kEnglishMonthAbbreviations[local.tm_mon],
                     local.tm_year + 1900, local.tm_hour, local.tm_min);
}

}  // namespace quorvel
