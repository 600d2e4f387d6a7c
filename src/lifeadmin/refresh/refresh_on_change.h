// The deadline refresh as a view asks for it: a pass runs only when something the pass reads may
// have changed since the last one ended, a row written through the connection or another day.
// A pass that finds nothing new writes nothing, so a view opened again finds the rows as its last
// pass left them and answers from the table. (Rows whose file could not be fingerprinted wait for
// the next write or the background loop's pass.) The caller holds the database lock.
#pragma once

#include <cstdint>
#include <optional>

#include "app/db/rows_stamp.h"
#include "app/db/sqlite.h"
#include "lifeadmin/refresh/text_readings.h"
#include "platform/clock.h"
#include "platform/cloud_placeholders.h"
#include "platform/result.h"
#include "understand/words/dates.h"

namespace quorvel {

class RefreshOnChange {
 public:
  Status refresh(const Database& db, const Clock& clock, const CloudPlaceholders& placeholders);

 private:
  TextReadings readings_;
  std::optional<RowsStamp> stamp_;  // the rows as the last whole pass left them
  CalendarDate day_{};
};

}  // namespace quorvel
