#include "engine/apply/move_gate.h"

#include <algorithm>

#include "app/settings/unreadable_settings.h"
#include "engine/learning/review_blockers.h"
#include "engine/store/proposal_asking.h"

namespace quorvel {
namespace {

// What holds the proposal now that it does not hold already: another program's use of the item
// and, for an unattended move, learning's objections. The
// indexed texts were searched for the path when the proposal was recorded, in the same hold of the
// lock as this move.
Result<std::vector<AskedReason>> reasons_now(const Database& db, const Proposal& proposal, Approval approval,
                                             RecentUse& use) {
  std::vector<AskedReason> found;
  if (approval == Approval::unattended) {
    auto blockers = list_auto_move_blockers(db, proposal, /*skip_reference_check=*/true);
    if (!blockers) return blockers.error();
    found = std::move(*blockers);
  }
  const auto used = use.use_of(proposal.src);
  if (used && (approval == Approval::unattended || *used == AskingReason::open_for_writing)) {
    found.push_back({*used, std::string(asking_sentence(*used))});
  }
  return found;
}

}  // namespace

Result<std::optional<AskedReason>> hold_at_gate(const Database& db, const Proposal& proposal, Approval approval,
                                                RecentUse& use) {
  // Unseen reset settings may have dropped what the user protects: nothing moves unasked until they
  // are seen. Not stored with the proposal: saving the settings lifts it.
  if (approval == Approval::unattended && !reset_settings_keys(db).empty()) {
    const auto reset = AskingReason::settings_reset;
    return std::optional<AskedReason>(AskedReason{reset, std::string(asking_sentence(reset))});
  }
  auto found = reasons_now(db, proposal, approval, use);
  if (!found) return found.error();
  auto stored = proposal_asking(db, proposal.id);
  if (!stored) return stored.error();
  std::vector<std::string> reasons = proposal.reasons;
  std::vector<AskingReason> asking = std::move(*stored);
  bool changed = false;
  for (const AskedReason& reason : *found) {
    if (std::ranges::find(asking, reason.reason) == asking.end()) {
      asking.push_back(reason.reason);
      changed = true;
    }
    if (std::ranges::find(reasons, reason.sentence) == reasons.end()) {
      reasons.insert(reasons.begin(), reason.sentence);
      changed = true;
    }
  }
  const bool held = !found->empty() || (approval == Approval::unattended && !asking.empty());
  if (!held) return std::optional<AskedReason>();
  if (changed) {
    if (auto stored = hold_proposal(db, proposal.id, reasons, asking); !stored) return stored.error();
  }
  const AskedReason first = found->empty() ? AskedReason{asking.front(), reasons.front()} : found->back();
  return std::optional<AskedReason>(first);
}

}  // namespace quorvel
