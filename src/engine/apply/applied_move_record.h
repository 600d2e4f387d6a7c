// Records a proposal that applying carried out: its action in the session, the file records at the
// new path, the status "done" and, for the user's own approvals, what learning takes from it.
// Called by applying with the database lock held; the first database error comes back unchanged.
#pragma once

#include <string>

#include "app/db/sqlite.h"
#include "engine/ledger/intent_journal.h"
#include "engine/ledger/ledger.h"
#include "platform/result.h"
#include "engine/fsops/safe_move.h"
#include "engine/store/proposal.h"
#include "platform/clock.h"

namespace quorvel {

// `move_folder` for a folder, `archive` for clean-up and duplicate files, `move_rename` for an
// organised file with a new name, else `move`.
ActionKind applied_action_kind(const Proposal& proposal);

// In an automatic session the moved file's full-text row is left for the organise run to write
// (refresh_file_index) once all its moves are done. Outside automatic sessions also marks undone proposals of the same source reapproved and, for an
// organize proposal, records the approval (with its learning example) and, below confidence 100,
// one more hit on the existing preference for its key and destination.
Status record_applied_move(const Database& db, const std::string& session_id, SessionKind session_kind,
                           const Proposal& proposal, const MoveOutcome& moved, const Clock& clock);

// Records a proposal's move that a kill cut off from its record, found by the start-up settle at
// `now`, as applying would have in the session's kind, with the folders its intent named as
// created; nothing when the proposal is gone. Opens no transaction.
Status record_interrupted_proposal_move(const Database& db, const FileIntent& intent, const std::filesystem::path& now,
                                        const Clock& clock);

}  // namespace quorvel
