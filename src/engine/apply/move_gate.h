// The one gate every move passes right before it happens (from apply_proposals). A move the user
// did not approve item by item (every batch but Review's approval: the organise run's automatic
// moves and habits, the hand-over of paths, typed requests, placing by a rule, company gathering,
// organising again, the demo) is held back while settings reset at start-up are not yet seen, while
// its proposal has any asking reason, while learning objects to it, or while another program uses the item (`use`: asked right now for a
// file, from a walk taken shortly before for a folder; see recent_use.h). A file a program is writing to is
// held even when the user approved it. A held proposal stays pending with its reasons in front. The
// caller holds the database lock.
#pragma once

#include <optional>

#include "app/db/sqlite.h"
#include "engine/apply/recent_use.h"
#include "engine/plan/asking_reason.h"
#include "engine/store/proposal.h"
#include "platform/result.h"

namespace quorvel {

enum class Approval {
  item_by_item,  // the user chose exactly these proposals in Review
  unattended,    // everything else
};

// Whether the proposal is held back, and why: the reason found now, else its first stored asking
// reason with the sentence the user reads first; none when it may move now. New reasons are stored with the proposal (their sentences in front of its reasons, the
// last new one first); database errors come back unchanged.
Result<std::optional<AskedReason>> hold_at_gate(const Database& db, const Proposal& proposal, Approval approval,
                                                RecentUse& use);

}  // namespace quorvel
