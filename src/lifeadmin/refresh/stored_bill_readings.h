// Bills stored by earlier readers, read once more from what the database still holds. A reference
// or amount the current reader reads differently is replaced; a bill that another document
// settled is opened again when that settlement does not hold by the current rules, and asks
// "looks paid" when the paying document is still a sign of payment for it, or when it settled an
// earlier bill too (a payment pays one bill). A value
// that cannot be read again stays as stored (a deleted document keeps its amount and its
// settlement), and a bill opened again keeps the time it was marked paid, so that settling it
// again is not announced. The deadline refresh runs it once per database (settings marker
// "bill_readings") before its pass, with the database lock held.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

// (path, text) of the indexed files, texts valid UTF-8. The first database error ends the call
// before the marker is written, so that the next refresh tries again.
Status reread_stored_bills(const Database& db,
                           const std::vector<std::pair<std::string, std::optional<std::string>>>& texts,
                           const Clock& clock);

}  // namespace quorvel
