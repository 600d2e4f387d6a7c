/*
 * Resolves the requested folder first, then, under one database lock, reads the proposal, teaches
 * learning if the folder differs, rewrites the plan and reads it back as the answer. A rename
 * alone skips the teaching and keeps the old reasons, confidence and user_chose. Each step returns
 * its error at once, so later steps rely on the earlier ones having succeeded.
 */
#include "engine/apply/correct_proposal.h"

#include "engine/apply/apply_texts.h"
#include "engine/store/feedback.h"
#include "engine/store/learning_store.h"
#include "engine/store/proposal_store.h"
#include "engine/place/place_rule.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// The result replaces the stored new name, so nullopt clears one set by an earlier correction.
std::optional<std::string> corrected_name(const Proposal& p, const std::optional<std::string>& new_name) {
  if (!new_name) return std::nullopt;
  std::string trimmed(trim_white_space(*new_name));
  if (trimmed.empty() || trimmed == p.name) return std::nullopt;
  return trimmed;
}

// The old destination was wrong, the new one right.
Status learn_new_destination(const Database& db, const Proposal& p, const std::string& dest, const Clock& clock) {
  // p still holds the plan as read, so p.dest_dir here is the folder being rejected.
  if (auto dropped = drop_confirmed_destination(db, p.pref_key); !dropped) return dropped;
  if (auto away = record_feedback(db, p.id, FeedbackKind::correct_away, p.pref_key, p.dest_dir, clock); !away) {
    return away;
  }
  if (auto toward = record_feedback(db, p.id, FeedbackKind::correct, p.pref_key, dest, clock); !toward) return toward;
  return count_corrected_destination(db, p.pref_key, dest, clock);
}

Result<Proposal> correct_locked(const Database& db, const std::string& id, const std::string& dest,
                                const std::optional<std::string>& new_name, const Clock& clock) {
  auto found = get_proposal(db, id);
  if (!found) return found.error();
  if (!*found) return refusal(std::string(apply_texts::kProposalNotFound));
  // p refers into found, which must therefore outlive every use of p below.
  const Proposal& p = **found;
  std::vector<std::string> reasons = p.reasons;
  uint8_t confidence = p.confidence;
  bool user_chose = p.user_chose;
  if (dest != p.dest_dir) {
    if (auto learned = learn_new_destination(db, p, dest, clock); !learned) return learned.error();
    // "You chose this destination" itself starts with "You ", so a second correction replaces that
    // line instead of stacking another.
    reasons = drop_self_reasons(p.reasons);
    reasons.insert(reasons.begin(), std::string(apply_texts::kYouChose));
    confidence = 100;
    user_chose = true;
  }
  auto updated = update_proposal_plan(db, id, dest, corrected_name(p, new_name), reasons, confidence, user_chose);
  if (!updated) return updated.error();
  // Absence is a failure here, not a refusal, because the same lock was held when the row was
  // found above.
  auto stored = get_proposal(db, id);
  if (!stored) return stored.error();
  if (!*stored) return fail(std::string(apply_texts::kProposalNotFound));
  return std::move(**stored);
}

}  // namespace

std::vector<std::string> drop_self_reasons(const std::vector<std::string>& reasons) {
  std::vector<std::string> kept;
  for (const auto& reason : reasons) {
    // The space matters: "Your rule" and a bare "You" are kept.
    if (!reason.starts_with("You ")) kept.push_back(reason);
  }
  return kept;
}

Result<Proposal> correct(AppState& state, const std::filesystem::path& home, const std::string& id,
                         const std::string& dest_dir, const std::optional<std::string>& new_name,
                         const std::function<void()>& notify_updated, const Clock& clock) {
  auto dest = place_for(trim_white_space(dest_dir), PlaceUse::organize, {home});
  if (!dest) return dest.error();
  // The guard dies when the lambda returns, so the lock is free before notify_updated runs.
  auto corrected = [&] {
    DbGuard db = state.lock_db();
    return correct_locked(*db, id, utf8::lossy(dest->native()), new_name, clock);
  }();
  if (corrected && notify_updated) notify_updated();
  return corrected;
}

}  // namespace quorvel
