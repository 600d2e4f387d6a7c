// Calendar dates named in file names and document texts (2024-01-31, 31/01/2024, 1st Jan 2024,
// Jan 1, 2024). Used by classification, planning and the dated-document readers. Pure apart from
// reading "now" from the clock; safe from any thread.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/clock.h"

namespace quorvel {

using CalendarDate = std::chrono::year_month_day;

// The first date the text names: the first match of each date form in turn (ISO, day-month-year,
// day month-name year, month-name day year); a form whose first match is no valid date gives way
// to the next form.
std::optional<CalendarDate> first_date_in_text(std::string_view text, const Clock& clock);

// A date from decimal parts, when the calendar has that day and the year lies between 1990 and
// the current local year plus one.
std::optional<CalendarDate> make_date(std::string_view year, std::string_view month, std::string_view day,
                                      const Clock& clock);

// The month (1-12) of the first month name the word begins with, in any case: "Sept" gives 9.
std::optional<unsigned> month_from_name(std::string_view word);

}  // namespace quorvel
