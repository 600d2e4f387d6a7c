// The organise run's own small queries: pruning vanished proposals, the sources the user ignored
// or undid moments ago, files that came back after a move, and a corrected proposal to carry over.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "engine/store/proposal.h"

namespace quorvel {

// Deletes pending proposals whose source no longer exists.
Status prune_vanished_pending_proposals(const Database& db);

Result<std::set<std::string>> ignored_sources(const Database& db);

// Sources whose move was undone at or after `since`.
Result<std::set<std::string>> recently_undone_sources(const Database& db, int64_t since);

// When a not-undone move took a file of this size away from the path at or before `arrived`.
std::optional<int64_t> last_move_away(const Database& db, const std::string& path, int64_t size, int64_t arrived);

// The source's pending proposal whose destination the user chose, if any.
Result<std::optional<Proposal>> corrected_pending_proposal(const Database& db, const std::string& src);

}  // namespace quorvel
