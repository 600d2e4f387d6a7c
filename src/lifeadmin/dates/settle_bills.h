// Settles the bills a paid document belongs to: its own open due dates and the open due dates of
// other documents with the same reference, the same issuer and due date, or the same file-name
// key; each settled row is dismissed with `paid_by` and `paid_at`. The deadline refresh calls it
// for every document of a pass, with the database lock held.
#pragma once

#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "lifeadmin/dates/detected_date.h"
#include "platform/clock.h"

namespace quorvel {

// When the text looks paid: settles the rows as above (stamped with the clock's time) and
// removes the due items from `items`, so that a paid document adds no open bill. A settled row
// is never reopened. The first database error ends the call; rows already updated stay.
Status settle_bills_paid_by(const Database& db, std::string_view path, std::string_view text,
                            std::vector<DetectedDate>& items, const Clock& clock);

}  // namespace quorvel
