// The intent journalled before a proposal's item moves (engine/ledger/intent_journal.h): written
// by applying, settled at start-up when a kill came between the move and its record. Reads the file system only; the
// caller journals the intent with the database lock held.
#pragma once

#include <optional>
#include <string>

#include "engine/fsops/source_identity.h"
#include "engine/ledger/intent_journal.h"
#include "engine/store/proposal.h"

namespace quorvel {

// The intent of moving the proposal's item into its destination folder in this session, with the
// folders the move will create (so an interrupted move recorded at start-up is undone whole), and
// the item as it was planned, when that was kept; the item is identified as the intent is
// journalled.
FileIntent proposal_move_intent(const Proposal& proposal, const std::string& session_id,
                                const std::optional<SourceIdentity>& planned);

}  // namespace quorvel
