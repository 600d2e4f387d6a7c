#include "lifeadmin/refresh/refresh_on_change.h"

#include "app/db/rows_stamp.h"
#include "lifeadmin/iso_date.h"
#include "lifeadmin/refresh/refresh_deadlines.h"

namespace quorvel {

Status RefreshOnChange::refresh(const Database& db, const Clock& clock, const CloudPlaceholders& placeholders) {
  const std::optional<RowsStamp> before = rows_stamp(db);
  if (before && before == stamp_ && local_today(clock) == day_) return {};
  return refresh_now(db, clock, placeholders);
}

Status RefreshOnChange::refresh_now(const Database& db, const Clock& clock, const CloudPlaceholders& placeholders) {
  const CalendarDate today = local_today(clock);
  const std::optional<RowsStamp> before = rows_stamp(db);
  stamp_.reset();
  if (auto refreshed = refresh_deadlines_from_index(db, clock, placeholders, readings_); !refreshed) {
    return refreshed.error();
  }
  // Only a pass that wrote nothing is known to have left nothing for the next one to do.
  if (rows_stamp(db) == before) stamp_ = before;
  day_ = today;
  return {};
}

}  // namespace quorvel
