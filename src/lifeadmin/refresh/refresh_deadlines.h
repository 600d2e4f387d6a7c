// The deadline refresh: turns every indexed text into `deadlines` rows (the detector, the
// relabelling of the own sales invoices, paid marking, then the writing rules; paid documents
// after the others, so that they find the bills read in the same pass) and fingerprints up to
// 200 rows that have none. Texts read by an earlier pass the same day are not read again
// (TextReadings); the writing rules run for every text in every pass. Its first pass on a database
// reads the bills that earlier readers stored once again (stored_bill_readings.h). The background
// loop runs it every 30 minutes and `life_admin` before answering; the caller holds the database
// lock for the whole pass.
#pragma once

#include <cstdint>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "platform/clock.h"
#include "platform/cloud_placeholders.h"
#include "lifeadmin/refresh/text_readings.h"

namespace quorvel {

// The number of undismissed rows after the pass, or the first database error (what was written
// before it stays).
Result<int64_t> refresh_deadlines_from_index(const Database& db, const Clock& clock,
                                             const CloudPlaceholders& placeholders, TextReadings& readings);

}  // namespace quorvel
