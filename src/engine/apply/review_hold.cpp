/*
 * Asks learning what objects to an automatic move and stores any objections among the proposal's
 * reasons, passing its folder, name and confidence through unchanged.
 */
#include "engine/apply/review_hold.h"

#include <algorithm>

#include "engine/learning/review_blockers.h"
#include "engine/store/proposal_store.h"

namespace quorvel {

Result<bool> hold_for_review(const Database& db, const Proposal& proposal) {
  auto blockers = list_auto_move_blockers(db, proposal, /*skip_reference_check=*/true);
  if (!blockers) return blockers.error();
  if (blockers->empty()) return false;
  std::vector<std::string> reasons = proposal.reasons;
  for (const auto& blocker : *blockers) {
    // With reasons {r} and new blockers a then b, the list becomes {b, a, r}.
    if (std::find(reasons.begin(), reasons.end(), blocker) == reasons.end()) reasons.insert(reasons.begin(), blocker);
  }
  auto stored = update_proposal_plan(db, proposal.id, proposal.dest_dir, proposal.new_name, reasons, proposal.confidence);
  if (!stored) return stored.error();
  return true;
}

}  // namespace quorvel
