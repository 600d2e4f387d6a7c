// One phrase a line; weeks start on Monday.
#include "search/search/date_phrases.h"

namespace quorvel {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Counting in sys_days carries over month and year ends: 1 March 2024 shifted by -1 is 29
// February.
CalendarDate shift(CalendarDate date, int count) { return CalendarDate{sys_days(date) + days(count)}; }
// iso_encoding runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 2 days and a
// Sunday 6.
CalendarDate monday_of(CalendarDate date) {
  const std::chrono::weekday weekday{sys_days(date)};
  return shift(date, -static_cast<int>(weekday.iso_encoding() - 1));
}
CalendarDate first_of(CalendarDate date) { return date.year() / date.month() / 1; }
CalendarDate january_first(std::chrono::year year) { return year / std::chrono::January / 1; }

}  // namespace

// For Wednesday 15 May 2024, "last week" is [6 May, 13 May) and "this week" is [13 May, 16 May),
// today included. "last month" steps back from the first, since 31 March less a month would be an
// invalid date.
const std::array<DatePhrase, 8> kDatePhrases = {{
    {"yesterday", [](CalendarDate d) { return DateSpan{shift(d, -1), d}; }},
    {"today", [](CalendarDate d) { return DateSpan{d, shift(d, 1)}; }},
    {"last week", [](CalendarDate d) { return DateSpan{shift(monday_of(d), -7), monday_of(d)}; }},
    {"this week", [](CalendarDate d) { return DateSpan{monday_of(d), shift(d, 1)}; }},
    {"last month", [](CalendarDate d) { return DateSpan{first_of(d) - std::chrono::months(1), first_of(d)}; }},
    {"this month", [](CalendarDate d) { return DateSpan{first_of(d), shift(d, 1)}; }},
    {"last year", [](CalendarDate d) { return DateSpan{january_first(d.year() - std::chrono::years(1)), january_first(d.year())}; }},
    {"this year", [](CalendarDate d) { return DateSpan{january_first(d.year()), shift(d, 1)}; }},
}};

}  // namespace quorvel
