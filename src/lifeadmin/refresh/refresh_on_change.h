// The deadline refresh as a view asks for it: a pass runs unless the last pass wrote nothing and
// nothing the pass reads changed since, neither a row (rows_stamp.h) nor the day. A pass that
// finds nothing new writes nothing, so a view opened again answers from the table as it is. (Rows
// whose file could not be fingerprinted wait for the next write, the next day or the background
// loop's pass.) The caller holds the database lock.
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
  std::optional<RowsStamp> stamp_;  // the rows a pass found and left unchanged
  CalendarDate day_{};
};

}  // namespace quorvel
