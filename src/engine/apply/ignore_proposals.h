// Dismissing proposals so their files are left alone (the review list's "Dismiss" and the never
// list's dismissals): each becomes "ignored" and learning hears a rejection of its destination.
// The caller holds the database lock; there is no enclosing transaction.
#pragma once

#include <string>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "platform/clock.h"

namespace quorvel {

// In the order given: ids without a proposal are skipped; any other proposal, whatever its
// status, becomes "ignored" with its error cleared and gets a "reject" feedback row. The first
// database error ends the loop; the ones handled before it stay dismissed.
Status ignore_proposals(const Database& db, const std::vector<std::string>& ids, const Clock& clock);

}  // namespace quorvel
