/*
 * Reads the dated documents over a date range of years 1 to 9999 and sorts them for display,
 * holding the database lock until it returns.
 */
#include "lifeadmin/dated_documents_command.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "lifeadmin/deadline_listing.h"

namespace quorvel {
namespace {

constexpr CalendarDate kFirstDate{std::chrono::year(1), std::chrono::January, std::chrono::day(1)};
constexpr CalendarDate kLastDate{std::chrono::year(9999), std::chrono::December, std::chrono::day(31)};

// False sorts before true, so passed dates come last; the absolute value puts -1 ahead of -10.
// Days 3, -10, 0, -1 become 0, 3, -1, -10.
std::pair<bool, int64_t> page_order(const DatedDocument& d) { return {d.daysLeft < 0, std::llabs(d.daysLeft)}; }

}  // namespace

Result<std::vector<DatedDocument>> dated_documents(AppState& state, const Clock& clock) {
  DbGuard db = state.lock_db();
  auto list = read_dated_documents(*db, local_today(clock), kFirstDate, kLastDate, true, clock);
  if (!list) return list.error();
  std::stable_sort(list->begin(), list->end(),
                   [](const DatedDocument& a, const DatedDocument& b) { return page_order(a) < page_order(b); });
  return list;
}

}  // namespace quorvel
