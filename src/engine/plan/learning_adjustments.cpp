/*
 * Reworks one found destination in place, step by step. Each step reads the folder and confidence
 * the one before it left, so the order decides the result. A learned folder is swapped in first,
 * because approvals and turn-downs are counted per key and folder and must be looked up for the
 * folder that will be proposed. Caps and penalties follow, then a habit may lift the result again.
 * The check for keys in use runs last and overrides even a habit.
 */
#include "engine/plan/learning_adjustments.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/folders/live_use.h"
#include "engine/plan/plan_paths.h"
#include "engine/plan/plan_texts.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr int kLearnedOftenConfidence = 97;
constexpr int kLearnedOnceConfidence = 72;
constexpr int64_t kApprovalsNeeded = 3;
constexpr int kApprovalCeiling = 96;
constexpr int kApprovalBase = 89;
constexpr int kApprovalBonus = 8;
constexpr int kWrongExtensionConfidence = 74;
constexpr int kFromTextLow = 91;
constexpr int kFromTextHigh = 96;
constexpr int kFromTextConfidence = 90;
constexpr int64_t kTurnDownsNeeded = 2;
constexpr int kTurnDownPenalty = 25;
constexpr int kHabitConfidence = 96;
constexpr int kLiveKeyConfidence = 60;

void put_first(FoundDestination& found, std::string reason) { found.reasons.insert(found.reasons.begin(), std::move(reason)); }

// The folder is compared as exact text, so a stored path must be spelled as the planner spells it;
// a pair that was never counted gives 0.
int64_t count_for(const std::map<KeyDest, int64_t>& counts, const std::string& key, const std::filesystem::path& folder) {
  const auto it = counts.find({key, folder.string()});
  return it == counts.end() ? 0 : it->second;
}

void apply_learned_destination(const PlanInput& input, const std::string& key, FoundDestination& found) {
  const auto it = input.context.learned.find(key);
  if (it == input.context.learned.end() || it->second.empty()) return;
  // Only the front entry is consulted; later ones are not tried, even when its folder is unusable.
  const DestinationHits& learned = it->second.front();
  const auto folder = usable_destination(learned.dest, input.context.home);
  // When the learned folder is already the one found, the confidence stays too: a single hit does
  // not pull 85 down to 72.
  if (!folder || same_folder(*folder, found.folder)) return;
  found.folder = *folder;
  if (learned.hits > 1) {
    found.confidence = std::max(found.confidence, kLearnedOftenConfidence);
    put_first(found, fmt::format(plan_texts::kFiledHereTimes, learned.hits));
  } else {
    found.confidence = std::min(found.confidence, kLearnedOnceConfidence);
    put_first(found, std::string(plan_texts::kChoseFolderOnce));
    found.asking.push_back(AskingReason::chose_folder_once);
  }
}

bool is_key_or_connection(DocCategory category) {
  return category == DocCategory::SshKey || category == DocCategory::Secret || category == DocCategory::ConnectionFile;
}

// Keys and connection files the user still uses where they are: ask before moving them.
void apply_live_use(const PlanInput& input, FoundDestination& found) {
  if (!is_key_or_connection(input.classification.category)) return;
  const auto& home = input.context.home;
  AskingReason reason;
  if (referenced_by_ssh_config(input.file.path, home)) {
    reason = AskingReason::ssh_config_points;
  } else if (mentioned_in_shell_history(input.file.path, home)) {
    reason = AskingReason::used_from_terminal;
  } else {
    return;
  }
  found.confidence = std::min(found.confidence, kLiveKeyConfidence);
  // Clears the flag a habit may just have set, so that the question is really asked.
  found.always = false;
  put_first(found, std::string(asking_sentence(reason)));
  found.asking.push_back(reason);
}

}  // namespace

void apply_learning_adjustments(const PlanInput& input, const std::string& pref_key, FoundDestination& found) {
  const LearningContext& context = input.context;
  const Classification& c = input.classification;
  apply_learned_destination(input, pref_key, found);

  const int64_t approvals = count_for(context.approvals, pref_key, found.folder);
  // Lowering to 89 before adding 8 limits the result to 97: 92 gives 97, 70 gives 78, and 97 or
  // more is left as it is.
  if (approvals >= kApprovalsNeeded && found.confidence <= kApprovalCeiling) {
    found.confidence = std::min(found.confidence, kApprovalBase) + kApprovalBonus;
    found.reasons.push_back(fmt::format(plan_texts::kApprovedMoves, approvals));
  }

  if (c.suggested_ext) found.confidence = std::min(found.confidence, kWrongExtensionConfidence);
  // Only 91 to 96 drops to 90; the 97 reached through approvals or repeated filing passes
  // unchanged.
  if (c.from_text && found.confidence >= kFromTextLow && found.confidence <= kFromTextHigh) {
    found.confidence = kFromTextConfidence;
  }

  const int64_t turn_downs = count_for(context.turn_downs, pref_key, found.folder);
  if (turn_downs >= kTurnDownsNeeded) {
    found.confidence = std::max(found.confidence - kTurnDownPenalty, 0);
    put_first(found, fmt::format(plan_texts::kTurnedDown, turn_downs));
    found.asking.push_back(AskingReason::turned_down);
  }

  // Coming after the penalty, a habit restores what turn-downs took: 97 - 25 = 72 becomes 96. With
  // a suggested extension it is skipped, so the cap of 74 holds.
  if (!c.suggested_ext && context.habit_keys.contains(pref_key)) {
    found.always = true;
    found.confidence = std::max(found.confidence, kHabitConfidence);
    put_first(found, fmt::format(plan_texts::kAlwaysHandle, lower_case(input.label)));
  }

  apply_live_use(input, found);
}

}  // namespace quorvel
