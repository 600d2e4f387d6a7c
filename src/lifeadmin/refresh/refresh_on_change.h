// The deadline refresh, one per process, shared by the `life_admin` command and the background
// loop's dates pass, so that a text either of them read is not read again by the other and a
// table one of them left as it is answers the other's next ask. A view's ask runs a pass unless
// the last pass wrote nothing and nothing the pass reads changed since, neither a row
// (rows_stamp.h) nor the day: a pass that finds nothing new writes nothing, so a view opened again
// answers from the table as it is. The loop's pass always runs, for what no stamp sees (rows whose
// file could not be fingerprinted, files back on disk). The caller holds the database lock.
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
  // A view's ask: a pass only when something it reads may have changed.
  Status refresh(const Database& db, const Clock& clock, const CloudPlaceholders& placeholders);
  // The background loop's pass: always.
  Status refresh_now(const Database& db, const Clock& clock, const CloudPlaceholders& placeholders);

 private:
  TextReadings readings_;
  std::optional<RowsStamp> stamp_;  // the rows a pass found and left unchanged
  CalendarDate day_{};
};

}  // namespace quorvel
