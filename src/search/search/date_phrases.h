// The date phrases of query reading ("yesterday" … "this year") with the window each stands for,
// in the order they are tested. Process-wide constants.
#pragma once

#include <array>
#include <string_view>

#include "understand/words/dates.h"

namespace quorvel {

// The dates whose local midnights bound a phrase's window: [from, to).
struct DateSpan {
  CalendarDate from;
  CalendarDate to;
};

struct DatePhrase {
  std::string_view phrase;
  DateSpan (*span)(CalendarDate today);
};

extern const std::array<DatePhrase, 8> kDatePhrases;

}  // namespace quorvel
