// Moves the file or folder of one proposal to its destination for applying: folders whole, clean-up
// and duplicate files into their archive folder, organised files under their cleaned name (renamed
// in place when the target is the same file, a qualified or numbered name when the target is taken,
// and not at all when an identical file is already there). Runs on the caller's thread; no lock.
#pragma once

#include <string>
#include <variant>

#include "platform/result.h"
#include "engine/fsops/identical_files.h"
#include "engine/fsops/safe_move.h"
#include "engine/store/proposal.h"

namespace quorvel {

// The item moved (with the folders created for it and a note when it got another name), an
// identical file is already at the destination (nothing moved), or the move failed (nothing moved;
// the folders created for it are removed again).
using ProposalMove = std::variant<MoveOutcome, IdenticalExists, Error>;

// True for a proposal about a folder handled as one item.
bool is_folder_proposal(const Proposal& proposal);

// Moves the proposal's src into its dest_dir under `name` (its new name or its name).
ProposalMove move_proposal_item(const Proposal& proposal, const std::string& name);

}  // namespace quorvel
