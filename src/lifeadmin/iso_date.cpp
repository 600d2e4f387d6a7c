/*
 * Converts between calendar dates and their fixed-width text form, whose text order is also date
 * order for four-digit years, and counts days through sys_days.
 */
#include "lifeadmin/iso_date.h"

#include <fmt/format.h>

namespace quorvel {
namespace {

// The number written by exactly these digits.
std::optional<int> digits_value(std::string_view text) {
  // An empty text would give 0, but the callers pass two or four characters, so the value also
  // stays within 9999.
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

CalendarDate local_today(const Clock& clock) {
  const std::tm now = local_time(clock.now_unix());
  // std::tm counts years from 1900 and months from 0: 123 and 10 mean November 2023.
  return CalendarDate{std::chrono::year(now.tm_year + 1900), std::chrono::month(static_cast<unsigned>(now.tm_mon + 1)),
                      std::chrono::day(static_cast<unsigned>(now.tm_mday))};
}

std::string format_iso_date(CalendarDate date) {
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()));
}

std::optional<CalendarDate> parse_iso_date(std::string_view text) {
  // The length is checked first so that the indexing and substr below stay in range.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = digits_value(text.substr(0, 4));
  const auto month = digits_value(text.substr(5, 2));
  const auto day = digits_value(text.substr(8, 2));
  if (!year || !month || !day) return std::nullopt;
  const CalendarDate date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                          std::chrono::day(static_cast<unsigned>(*day))};
  // Well-formed digits can still name no day, such as 2023-02-30 or month 13.
  if (!date.ok()) return std::nullopt;
  return date;
}

int64_t days_between(CalendarDate from, CalendarDate to) {
  return (std::chrono::sys_days(to) - std::chrono::sys_days(from)).count();
}

}  // namespace quorvel
