// Puts the organise run's failed automatic moves on the waiting list (and takes the others off it),
// reporting each failure once: in the run that first lists the file as failed. Called by the
// organise run right after its automatic apply, with the database lock held.
#pragma once

#include <string>
#include <vector>

#include "app/db/sqlite.h"
#include "app/name_reason.h"
#include "platform/result.h"
#include "platform/clock.h"

namespace quorvel {

// For each id whose proposal exists: a failed one (other than of a file no longer there) is listed as a
// failed wait with its error, and {name, error} is appended to move_failures (the run summary's
// list) when that entry is new or its kind or arrival changed; any other has its waiting entry
// removed. The first database error ends the call.
Status record_failed_moves(const Database& db, const std::vector<std::string>& ids,
                           std::vector<NameReason>& move_failures, const Clock& clock);

}  // namespace quorvel
