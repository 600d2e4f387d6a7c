/*
 * Marks each listed proposal as ignored and then records a rejection of its destination, stopping
 * at the first database error.
 */
#include "engine/apply/ignore_proposals.h"

#include "engine/store/feedback.h"
#include "engine/store/proposal_store.h"

namespace quorvel {

Status ignore_proposals(const Database& db, const std::vector<std::string>& ids, const Clock& clock) {
  for (const auto& id : ids) {
    auto proposal = get_proposal(db, id);
    if (!proposal) return proposal.error();
    // A successful read can still hold no proposal; this check must precede the double dereference
    // below.
    if (!*proposal) continue;
    if (auto set = set_proposal_status(db, id, ProposalStatus::ignored, std::nullopt); !set) return set;
    const Proposal& p = **proposal;
    if (auto recorded = record_feedback(db, p.id, FeedbackKind::reject, p.pref_key, p.dest_dir, clock); !recorded) {
      return recorded;
    }
  }
  return {};
}

}  // namespace quorvel
