// The writes to what organising learned and the user's say over it: preference hit counts,
// confirmed destinations and their checkpoints, dismissed patterns, the never and habit keys, the
// user's rules, and forgetting it all. The readers live in engine/learning. The caller holds the
// database lock; database errors come back unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/db/sqlite.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

// Counts one more use of an existing (key, dest) preference; never creates one.
Status bump_preference_hits(const Database& db, std::string_view key, std::string_view dest, const Clock& clock);

// A correction's destination: one more hit, the preference created when missing.
Status count_corrected_destination(const Database& db, std::string_view key, std::string_view dest, const Clock& clock);

// Drops the key's confirmed destination, whichever it was.
Status drop_confirmed_destination(const Database& db, std::string_view key);

// Drops the preference row and, first, the confirmation of its key and destination; one statement
// each, no transaction. An id that names no row changes nothing.
Status delete_preference(const Database& db, int64_t id);

// Confirms dest for the key: the confirmation, a preference with at least 3 hits stamped now, and
// a checkpoint at the newest feedback row, all in one transaction.
Status confirm_destination(const Database& db, const std::string& key, const std::string& dest, int64_t now);

// The pattern (key, dest) is not offered again; dismissing twice changes nothing.
Status dismiss_pattern(const Database& db, const std::string& key, const std::string& dest);

// Puts the key on the never list (where it stops being a habit; one already there keeps its
// place) or takes it off. Several statements without a transaction: a failure stops there.
Status set_never_key(const Database& db, const std::string& key, bool on, int64_t now);

// Adds the key to the habits (one already there keeps its place) or removes it.
Status set_habit_key(const Database& db, const std::string& key, bool on, int64_t now);

// No check that a row was there: deleting twice answers the same.
Status delete_rule(const Database& db, int64_t id);

// Empties every learning table in one batch, each statement committing by itself: a failure
// stops it there.
Status forget_learning(const Database& db);

}  // namespace quorvel
