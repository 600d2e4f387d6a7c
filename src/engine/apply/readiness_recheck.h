// The checks applying makes just before it moves a proposal's item: the source is still there,
// may still be moved now, and its destination is not inside a protected folder. Reads the file
// system and the item's first sighting; the caller holds the database lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/db/database.h"
#include "engine/store/proposal.h"
#include "engine/known_folders/protection.h"

namespace quorvel {

// The sentence that stops the move, or none. `now` is Unix seconds.
std::optional<std::string> readiness_refusal(const Database& db, const ProtectionMatcher& matcher,
                                             const Proposal& proposal, int64_t now);

}  // namespace quorvel
