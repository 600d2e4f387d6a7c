// The organise run's own small queries: pruning vanished proposals, the sources the user ignored
// or put back by undo, files that came back after a move, a corrected proposal to carry over, and
// the proposals a new plan replaces.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "engine/store/proposal.h"

namespace quorvel {

// Deletes pending proposals whose source no longer exists; a dangling link counts as gone.
Status prune_vanished_pending_proposals(const Database& db);

Result<std::set<std::string>> ignored_sources(const Database& db);

// Files the user put back by an undo and has approved no move for since, keyed by path and size
// (a file of another size there is another file), each with the latest time it was put back.
using PutBackFiles = std::map<std::pair<std::string, int64_t>, int64_t>;
Result<PutBackFiles> put_back_files(const Database& db);

// When a not-undone move took a file of this size away from the path at or before `arrived`.
std::optional<int64_t> last_move_away(const Database& db, const std::string& path, int64_t size, int64_t arrived);

// A pending proposal as the user is shown it. A later run that plans the same for the file keeps its
// id, so an approval sent while that run planned again still finds it.
struct ShownProposal {
  std::string id;
  std::string kind;
  std::string dest_dir;
  std::optional<std::string> new_name;
};

// Deletes the source's pending and failed proposals, which its new plan replaces, and answers the
// pending ones. A proposal an action points at stays, so the move's history keeps its reasons.
Result<std::vector<ShownProposal>> take_replaced_proposals(const Database& db, const std::string& src);

// The source's pending proposal whose destination the user chose, if any.
Result<std::optional<Proposal>> corrected_pending_proposal(const Database& db, const std::string& src);

}  // namespace quorvel
