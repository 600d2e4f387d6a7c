/*
 * Finds a calendar date in free text. first_date_in_text runs the four patterns in a fixed order,
 * turns a month name into its number, and hands the three parts to make_date, which alone decides
 * whether they form an acceptable date. The clock serves only to set the latest year allowed.
 */
#include "understand/words/dates.h"

#include <array>
#include <charconv>
#include <string>

#include "understand/words/patterns.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"jan", "feb", "mar", "apr", "may", "jun",
                                                          "jul", "aug", "sep", "oct", "nov", "dec"};

constexpr int kEarliestYear = 1990;

// The whole text must be a number: from_chars stops at the first other character, so "31st" leaves
// end short of the text's end and gives nothing.
std::optional<int> parse_decimal(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// tm_year counts from 1900.
int current_local_year(const Clock& clock) { return local_time(clock.now_unix()).tm_year + 1900; }

// Groups of the first match of a date form, as (year, month name or number, day) group numbers.
struct DateForm {
  const Regex& pattern;
  int year_group;
  int month_group;
  int day_group;
  bool month_by_name;
};

}  // namespace

std::optional<unsigned> month_from_name(std::string_view word) {
  const std::string lower = lower_case(word);
  // Only the first three letters count, so any word beginning with "mar" gives 3.
  for (size_t i = 0; i < kMonthNames.size(); ++i) {
    if (lower.starts_with(kMonthNames[i])) return static_cast<unsigned>(i + 1);
  }
  return std::nullopt;
}

std::optional<CalendarDate> make_date(std::string_view year, std::string_view month, std::string_view day,
                                      const Clock& clock) {
  const auto y = parse_decimal(year);
  const auto m = parse_decimal(month);
  const auto d = parse_decimal(day);
  // from_chars accepts a minus sign, so values below 1 are refused before the casts to unsigned
  // could wrap them.
  if (!y || !m || !d || *m < 1 || *d < 1) return std::nullopt;
  const CalendarDate date{std::chrono::year(*y), std::chrono::month(static_cast<unsigned>(*m)),
                          std::chrono::day(static_cast<unsigned>(*d))};
  // ok() knows month lengths and leap years: 29 February passes for 2024 but not for 2023.
  if (!date.ok() || *y < kEarliestYear || *y > current_local_year(clock) + 1) return std::nullopt;
  return date;
}

std::optional<CalendarDate> first_date_in_text(std::string_view text, const Clock& clock) {
  const std::array<DateForm, 4> forms = {{
      {iso_date_pattern(), 1, 2, 3, false},
      {day_month_year_date_pattern(), 3, 2, 1, false},
      {day_month_name_year_date_pattern(), 3, 2, 1, true},
      {month_name_day_year_date_pattern(), 3, 1, 2, true},
  }};
  // Form order outranks position in the text: an ISO date near the end wins over "1 Jan 2024" at
  // the start.
  for (const DateForm& form : forms) {
    const auto match = form.pattern.find(text);
    if (!match) continue;
    std::string month(match->group(form.month_group));
    if (form.month_by_name) {
      const auto number = month_from_name(month);
      if (!number) return std::nullopt;
      month = std::to_string(*number);
    }
    if (auto date = make_date(match->group(form.year_group), month, match->group(form.day_group), clock)) return date;
  }
  return std::nullopt;
}

}  // namespace quorvel
