// Why a proposal must wait for the user's review even when its confidence would let it move by
// itself: repeated objections to its destination, learned preferences without a confirmed
// destination, and indexed documents that mention the file's path. Read-only; called by the
// organise run and applying with the database lock held; database errors come back unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "engine/plan/asking_reason.h"
#include "engine/store/proposal.h"

namespace quorvel {

// The blockers for the proposal's source, destination folder and preference key, in check order;
// empty when nothing stands in the way. skip_reference_check leaves out the search of indexed
// texts (privacy mode).
Result<std::vector<AskedReason>> list_auto_move_blockers(const Database& db, const Proposal& proposal,
                                                         bool skip_reference_check);

// Whether the user confirmed dest as the destination for key.
Result<bool> is_destination_confirmed(const Database& db, std::string_view key, std::string_view dest);

// Up to 8 indexed files (other than path itself, still existing as regular files) whose text
// contains path, in index order.
Result<std::vector<std::string>> find_files_mentioning_path(const Database& db, std::string_view path);

}  // namespace quorvel
